#!/usr/bin/env bash
# The graphics screen in an 80 x 30 tmux pane: the traced dual-supply request's result screen
# shows its drawing as braille (the frame white on blue along its edges) and its printed text
# as text on black; a pane too short for its 30 rows shows the notice until it grows again.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
. "$(dirname "$0")/result_screen.bash"
trap tmux_stop EXIT

row() { sed -n "$2p" <<< "$1"; }
repeat() { local out="" i; for ((i = 0; i < $2; i++)); do out+=$1; done; printf '%s' "$out"; }

tmux_run 80 30 TERM=tmux-256color COLORTERM= -- "$binary"
type_request 1
prompt="Press <ENTER> to return to MAIN MENU."
wait_for_pane "$prompt"
screen=$(pane)
check_panel_pane "$screen" "$prompt" < <(dual_panel_rows)

# The frame, the box from (1, 17) to (638, 463): its top edge one pixel into cell row 2, its
# sides one pixel in from the screen's edges, its bottom on the last pixel row of row 29.
expect_eq "⡏$(repeat ⠉ 78)⢹" "$(row "$screen" 2)" "the frame's top edge"
for r in $(seq 3 28); do
  line=$(row "$screen" "$r")
  expect_eq "⡇" "${line:0:1}" "the frame's left side on row $r"
  expect_eq "⢸" "${line:79:1}" "the frame's right side on row $r"
done
line=$(row "$screen" 29)
expect_eq "⣇" "${line:0:1}" "the frame's bottom left corner"
expect_eq "⣀⣀⣀⣸" "${line:76:4}" "the frame's bottom edge"
# The value panel's box, x 8-190 and y 280-450: its sides in columns 2 and 24.
for r in $(seq 19 28); do
  line=$(row "$screen" "$r")
  expect_eq "⡇" "${line:1:1}" "the panel's left side on row $r"
  expect_eq "⢸" "${line:23:1}" "the panel's right side on row $r"
done
# Some drawing in every row from 6 to 23 (wires, the op-amp, resistors, grounds).
for r in $(seq 6 23); do
  line=$(row "$screen" "$r")
  [[ "${line:1:78}" == *[⠁-⣿]* ]] || fail "no drawing on row $r: [$line]"
done

# Colours: the frame white on blue, a label white on black, the panel's values yellow on black.
colours=$(pane -e)
expect_eq "^[[38;5;231m^[[48;5;19m" "$(colours_at "$colours" "⡏⠉")" "the frame's colours"
expect_eq "^[[38;5;231m^[[48;5;16m" "$(colours_at "$colours" "+Vcc")" "the +Vcc label's colours"
expect_eq "^[[38;5;227m^[[48;5;16m" "$(colours_at "$colours" "22.6 K")" "R1's value's colours"
expect_eq "^[[38;5;231m^[[48;5;19m" "$(colours_at "$colours" "⢸"$'\n')" "the frame's right side"

# Too short for the graphics screen: the notice; grown again: the same screen.
tmux_ resize-window -t 0 -x 80 -y 25
wait_for_pane "Please enlarge the terminal to 80 x 30 (it has 80 x 25)."
tmux_ resize-window -t 0 -x 80 -y 30
wait_for_pane "$prompt"
expect_eq "$screen" "$(pane)" "the result screen after growing again"

keys Enter
wait_for_pane "(1) Use a dual supply rail."
keys 3 Enter
expect_ended_with 0
echo "terminal_graphics_tmux: ok"
