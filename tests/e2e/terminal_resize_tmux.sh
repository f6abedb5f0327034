#!/usr/bin/env bash
# The terminal device in panes of other sizes: too small shows a notice (wrapped to the width)
# until it is resized, larger centres the screen; keys typed while the notice shows are not
# acted on, but Ctrl+C ends the program and Ctrl+Z suspends it; typing goes on once the screen
# shows.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
trap tmux_stop EXIT

resize() { tmux_ resize-window -t 0 -x "$1" -y "$2"; }
trimmed_row() { pane | sed -n "$1p" | sed 's/ *$//'; }

tmux_run 60 20 -- "$binary"
wait_for_pane "Please enlarge the terminal to 80 x 25 (it has 60 x 20)."
expect_eq 1 "$(pane | grep -c '[^ ]')" "rows with text beside the notice"
pane | grep -qF "VELKAN" && fail "the title shows in a pane too small for it"

# Narrow: the notice wrapped to the width, every word of it there.
resize 20 10
wait_for "[ \"\$(trimmed_row 3)\" = '(it has 20 x 10).' ]" 10 ||
  fail "the notice at 20 columns is not wrapped:$(printf '\n'; pane)"
expect_eq "Please enlarge the" "$(trimmed_row 1)" "the notice's first row at 20 columns"
expect_eq "terminal to 80 x 25" "$(trimmed_row 2)" "the notice's second row at 20 columns"
expect_eq 3 "$(pane | grep -c '[^ ]')" "rows with text at 20 columns"

# Wide enough but one row short: still the notice.
resize 80 24
wait_for_pane "Please enlarge the terminal to 80 x 25 (it has 80 x 24)."

# Large enough: the title as it was drawn, nothing lost, centred in 100 x 40 (rows 8-32,
# columns 11-90).
resize 100 40
wait_for_pane "Press <ENTER> to continue."
expect_eq "                                   VELKAN" "$(trimmed_row 8)" "title band on row 8"
expect_eq "                                      Press <ENTER> to continue." "$(trimmed_row 32)" \
  "footer on row 32"
expect_eq "64 31" "$(tmux_ display-message -p -t 0 '#{cursor_x} #{cursor_y}')" "cursor"
keys Enter
wait_for_pane "MAIN MENU"

# Too narrow at the menu: the notice; a selection typed blind is not taken.
resize 70 30
wait_for_pane "Please enlarge the terminal to 80 x 25 (it has 70 x 30)."
pane | grep -qF "MAIN MENU" && fail "the menu shows beside the notice"
keys 3 Enter
sleep 0.5
[ -s "$TMUX_WORK/status" ] && fail "a selection typed while the notice showed quit the program"
resize 80 30
wait_for_pane "Selection is"
expect_eq "" "$(pane | sed -n 17p | cut -c44-60 | sed 's/ *$//')" "the field after the notice"
keys 3 Enter
expect_ended_with 0

# At the title in 40 x 10: Enter, 3, Enter would quit; nothing of it is taken, and the title
# shows once the pane is large enough, ready for its ENTER.
tmux_run 40 10 -- "$binary"
wait_for_pane "(it has 40 x 10)."
keys Enter 3 Enter
sleep 0.5
[ -s "$TMUX_WORK/status" ] && fail "keys typed while the notice showed quit the program"
resize 80 30
wait_for_pane "Press <ENTER> to continue."
keys Enter
wait_for_pane "Selection is"
keys 3 Enter
expect_ended_with 0

# Ctrl+C while the notice shows ends the program, as ever.
tmux_run 40 10 -- "$binary"
wait_for_pane "(it has 40 x 10)."
keys Enter
keys C-c
expect_ended_with 130

# Ctrl+Z while the notice shows suspends it; `fg` in a pane large enough shows the title.
tmux_shell 40 10
rm -f "$TMUX_WORK/status"
keys "'$binary'" Enter
wait_for_pane "(it has 40 x 10)."
keys C-z
wait_for_pane "Stopped"
resize 80 30
keys fg Enter
wait_for_pane "Press <ENTER> to continue."
keys Enter
wait_for_pane "Selection is"
keys 3 Enter
wait_for '[ "$(pane | grep . | tail -1)" = "\$" ]' 10 ||
  fail "no prompt after quitting; the pane shows:$(printf '\n'; pane)"
keys "echo \$? > status" Enter
wait_for "[ -s '$TMUX_WORK/status' ]" 10 || fail "the program did not end after fg"
expect_eq 0 "$(cat "$TMUX_WORK/status")" "exit status after Ctrl+Z while the notice showed"
echo "terminal_resize_tmux: ok"
