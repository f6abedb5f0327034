#!/usr/bin/env bash
# The traced dual-supply request on the terminal device in an 80 x 30 tmux pane: from the title
# screen through the form to the finished value panel, back to the menu and quitting.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
. "$(dirname "$0")/result_screen.bash"
trap tmux_stop EXIT

tmux_run 80 30 -- "$binary"
type_request 1
prompt="Press <ENTER> to return to MAIN MENU."
wait_for_pane "$prompt"
screen=$(pane)
check_panel_pane "$screen" "$prompt" < <(dual_panel_rows)
for label in +Vcc -Vee C2 Vout IC1; do
  grep -qF -- "$label" <<< "$screen" || fail "the drawing lacks its label $label"
done
keys Enter
wait_for_pane "(1) Use a dual supply rail."
keys 3 Enter
expect_ended_with 0
echo "result_dual_tmux: ok"
