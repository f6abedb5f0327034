#!/usr/bin/env bash
# The same request for a single supply rail on the terminal device in an 80 x 30 tmux pane.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
. "$(dirname "$0")/result_screen.bash"
trap tmux_stop EXIT

tmux_run 80 30 -- "$binary"
type_request 2
prompt="Press <ENTER> to return to the MAIN MENU."
wait_for_pane "$prompt"
screen=$(pane)
check_panel_pane "$screen" "$prompt" < <(single_panel_rows)
row2=$(sed -n 2p <<< "$screen")
expect_eq "+Vcc" "${row2:29:4}" "the label of R1's supply on row 2, column 30"
grep -qF -- "-Vee" <<< "$screen" && fail "a single-supply drawing has a -Vee label"
keys Enter
wait_for_pane "(1) Use a dual supply rail."
keys 3 Enter
expect_ended_with 0
echo "result_single_tmux: ok"
