#!/usr/bin/env bash
# The signals that end the program give the terminal back as it was, and the program ends as
# the signal's default would (the shell sees 128 + its number). Quitting and Ctrl+C are in
# terminal_menu_tmux.sh.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
trap tmux_stop EXIT


for signal in TERM HUP INT QUIT; do
  tmux_run 80 30 -- "$binary"
  wait_for_pane "Press <ENTER> to continue."
  keys Enter
  wait_for_pane "MAIN MENU"
  pid=$(cat "$TMUX_WORK/pid") || fail "no process id of the program"
  kill -s "$signal" "$pid"
  expect_ended_with $((128 + $(kill -l "$signal")))
done

echo "terminal_exits_tmux: ok"
