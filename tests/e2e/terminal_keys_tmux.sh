#!/usr/bin/env bash
# Keys in the terminal device, at the menu's selection field: editing keys, Unicode typed as
# its CP437 character (or ignored), bytes that are not UTF-8 (dropped, the key after them kept),
# the keypad in application mode, Esc, Tab, and a late answer to the device attributes request,
# which is not typing.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
trap tmux_stop EXIT

# The field starts at row 15, column 44 of the screen: row 17, column 44 of the 30-row pane.
field() { pane | sed -n 17p | cut -c44-60 | sed 's/ *$//'; }
cursor() { tmux_ display-message -p -t 0 '#{cursor_x} #{cursor_y}'; }
expect_field() {  # text cursor-column (from 1)
  wait_for "[ \"\$(field)\" = '$1' ] && [ \"\$(cursor)\" = '$(($2 - 1)) 16' ]" 5 ||
    fail "the field shows [$(field)] with the cursor at [$(cursor)], not [$1] at column $2"
}

tmux_run 80 30 TERM=tmux-256color -- "$binary"
wait_for_pane "Press <ENTER> to continue."
keys Enter
wait_for_pane "Selection is"
expect_field "" 44
keys -l a2b; expect_field a2b 47
keys Left BSpace; expect_field ab 45           # Backspace takes the 2 before the cursor
keys Home; keys -l x; expect_field xb 45        # typing replaces
keys IC; keys -l y; expect_field xyb 46         # Insert: typing inserts
keys End; keys -l 'Ωé€'; expect_field xybΩé 49  # the euro sign is not in the PC's set
keys Home DC; expect_field ybΩé 44
keys Escape; expect_field "" 44                 # Esc empties the line
# The answer to ESC [ c, arriving late and all at once, types nothing.
keys -l $'\e[?63;1;2;4;6c'
sleep 0.3
expect_field "" 44
# Esc with a key right behind it is still Esc and that key.
keys -l $'12\e3'; expect_field 3 45
keys Escape; expect_field "" 44
keys Tab; expect_field "" 45                    # a tab is a character, shown as a blank
keys Escape; expect_field "" 44
# Bytes that are not UTF-8 are dropped, the whole sequence, and the next byte is a key of its
# own: a stray byte, then a Latin-1 terminal's é before a digit and before ENTER.
keys -H 5a ff 59; expect_field ZY 46
keys -H e9 35 c3 36 f0 9f 37; expect_field ZY567 49
keys -H c3 a9; expect_field ZY567é 50           # UTF-8 as ever
keys Escape; keys -H e9 0d
wait_for_pane "You must select 1 to 3 from the MAIN MENU."
keys Enter
wait_for_pane "Selection is"
expect_field "" 44
keys -l 3; keys Enter
expect_ended_with 0

# The keypad, which the program puts in application mode: every key types what it shows and its
# Enter is ENTER, whether terminfo names the keys by their place (xterm's ka1 ... kc3, kent) or
# not at all (tmux's).
for term in tmux-256color xterm-256color; do
  tmux_run 80 30 TERM=$term -- "$binary"
  wait_for_pane "Press <ENTER> to continue."
  keys KPEnter
  wait_for_pane "Selection is"
  keys KP1 KP2 KP3 KP4 KP5 KP6 KP7 KP8 KP9 KP0 KP. KP+ KP- KP* KP/
  expect_field "1234567890.+-*/" 59
  keys Escape KP6 KP0 KPEnter
  wait_for_pane "You must select 1 to 3 from the MAIN MENU."
  keys KPEnter
  wait_for_pane "Selection is"
  keys KP3 KPEnter
  expect_ended_with 0
done
echo "terminal_keys_tmux: ok"
