# Helpers of the result-screen end-to-end scripts (sourced after common.bash): run one traced
# request headless from the title screen to quitting and check its finished value panel.
export LC_ALL=C.UTF-8

# Runs the key stream $2 with dumps into $work/dump; the program must end with status 0.
run_request() {  # binary keys
  printf '%s' "$2" > "$work/keys"
  "$1" --headless --keys "$work/keys" --dump "$work/dump"
  expect_eq 0 $? "exit status after the request and quitting"
}

# The one dump whose screen holds the text $1; prints its path without the extension.
panel_dump() {
  local found
  found=$(grep -lF -- "$1" "$work"/dump/[0-9]*.txt)
  expect_eq 1 "$(printf '%s\n' "$found" | grep -c .)" "dumps showing [$1]"
  echo "${found%.txt}"
}

# Row $2 of the text dump $1, cut to columns 1..$3 and stripped of trailing blanks.
row_text() {  # file row columns
  local line
  line=$(sed -n "$2p" "$1")
  line=${line:0:$3}
  echo "${line%"${line##*[! ]}"}"
}

# The attribute of column $3 on row $2 of the attribute dump $1 ("e0", "f0", "--").
cell_attr() {  # file row column
  sed -n "$2p" "$1" | cut -c $((3 * $3 - 2))-$((3 * $3 - 1))
}

# The width and height of a PNG, "W H".
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{print $3 * 256 + $4, $7 * 256 + $8}'
}

# Checks the finished panel $1 (a dump path without extension): 30 rows of 80 characters,
# header, the rows given as "row|text of columns 1-24" lines on stdin, the prompt on row 30, the
# panel in yellow on black, a 640 x 480 picture.
check_panel() {  # dump prompt
  local dump=$1 prompt=$2 row text line
  expect_eq 30 "$(wc -l < "$dump.txt")" "rows of the result screen"
  while IFS= read -r line; do
    [ "${#line}" -eq 80 ] || fail "a result row has ${#line} characters: [$line]"
  done < "$dump.txt"
  expect_eq "                 VELKAN - CAPACITOR-COUPLED NONINVERTING OP-AMP" \
    "$(row_text "$dump.txt" 1 80)" "header"
  while IFS='|' read -r row text; do
    expect_eq "$text" "$(row_text "$dump.txt" "$row" 24)" "panel row $row"
    expect_eq e0 "$(cell_attr "$dump.attr" "$row" 3)" "colours of the label on row $row"
  done
  expect_eq "                   $prompt" "$(row_text "$dump.txt" 30 80)" "prompt row"
  expect_eq e0 "$(cell_attr "$dump.attr" 30 20)" "colours of the prompt"
  expect_eq e0 "$(cell_attr "$dump.attr" 1 80)" "colours of the header's last cell"
  expect_eq f0 "$(cell_attr "$dump.attr" 5 44)" "colours of the +Vcc label"
  expect_eq -- "$(cell_attr "$dump.attr" 3 3)" "a cell with no text"
  expect_eq "640 480" "$(png_size "$dump.png")" "picture size"
}

# The panel rows of the traced request, as "row|text of columns 1-24" lines. Dual supply: R1
# 22500, R2 225000, R3 25000 ohms and C1 1.18e-6, C2 2.65e-7 farads at their nearest table
# values.
dual_panel_rows() {
  cat <<'ROWS'
19|  R1        22.6 KΩ
20|  R2        226 KΩ
21|  R3        24.9 KΩ
22|  C1        1.2 uf
23|  C2        .27 uf
24|  IC1       NE531N
25|  Vout      10 Vpk-pk
26|  Vin       1 Vpk-pk
27|  Vcc/ee  +- 12 Volts
28|  Gain      10
ROWS
}
# Single supply: R1 = R2 150000, R3 225000, R4 25000 ohms; C1 3.53e-7, C2 2.65e-6, C3 1.06e-7
# farads.
single_panel_rows() {
  cat <<'ROWS'
17|  R1        150 KΩ
18|  R2        150 KΩ
19|  R3        226 KΩ
20|  R4        24.9 KΩ
21|  C1        .33 uf
22|  C2        2.7 uf
23|  C3        .1 uf
24|  IC1       NE531N
25|  Vout      10 Vpk-pk
26|  Vin       1 Vpk-pk
27|  Vcc/ee  +- 12 Volts
28|  Gain      10
ROWS
}

# The dump after $1 (NNN + 1) must be the main menu again, on the text screen.
check_menu_follows() {  # dump
  local next
  next=$(printf '%s/%03d' "$(dirname "$1")" $((10#$(basename "$1") + 1)))
  expect_eq 25 "$(wc -l < "$next.txt")" "rows of the screen after ENTER"
  expect_file_has "$next.txt" "(1) Use a dual supply rail."
  expect_eq 25 "$(wc -l < "$work/dump/end.txt")" "rows of the last screen"
}

# In a terminal pane: every character of the expected panel rows that is not a blank stands in
# its cell (the blanks of cells without text show the drawing's braille there).
check_panel_pane() {  # screen prompt < rows
  local screen=$1 prompt=$2 row text line i
  expect_eq 30 "$(wc -l <<< "$screen")" "rows of the pane"
  expect_eq "                 VELKAN - CAPACITOR-COUPLED NONINVERTING OP-AMP" \
    "$(sed -n 1p <<< "$screen" | sed 's/ *$//')" "header"
  while IFS='|' read -r row text; do
    line=$(sed -n "${row}p" <<< "$screen")
    for ((i = 0; i < ${#text}; i++)); do
      [ "${text:i:1}" = " " ] || [ "${text:i:1}" = "${line:i:1}" ] ||
        fail "row $row, column $((i + 1)): expected [${text:i:1}] in [$line]"
    done
  done
  expect_eq "                   $prompt" "$(sed -n 30p <<< "$screen" | sed 's/ *$//')" "prompt row"
}

# The terminal's cursor, "x y" from 0.
cursor() { tmux_ display-message -p -t 0 '#{cursor_x} #{cursor_y}'; }

# Types the line $1 and waits for its echo, then ENTER and waits for the cursor to move on.
type_line() {
  local start x y
  start=$(cursor)
  if [ -n "$1" ]; then
    read -r x y <<< "$start"
    keys -l "$1"
    wait_for "[ \"\$(cursor)\" = '$((x + ${#1})) $y' ]" ||
      fail "[$1] was not echoed; the pane shows:$(printf '\n'; pane)"
    start=$(cursor)
  fi
  keys Enter
  wait_for "[ \"\$(cursor)\" != '$start' ]" ||
    fail "ENTER after [$1] went nowhere; the pane shows:$(printf '\n'; pane)"
}

# From the title screen, menu choice $1 and the traced request's entries.
type_request() {
  local line
  wait_for_pane "Press <ENTER> to continue."
  keys Enter
  wait_for_pane "Selection is"
  for line in "$1" 60 20000 1 10 12 10000 ""; do type_line "$line"; done
}
