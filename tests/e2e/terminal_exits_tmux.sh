#!/usr/bin/env bash
# The signals that end the program give the terminal back as it was, and the program ends as
# the signal's default would (the shell sees 128 + its number); a hang-up ends it with the status
# of a lost terminal, 8. Quitting and Ctrl+C are in terminal_menu_tmux.sh, the pane closed in
# terminal_hangup_tmux.sh.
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
  if [ "$signal" = HUP ]; then
    expect_ended_with 8
  else
    expect_ended_with $((128 + $(kill -l "$signal")))
  fi
done

echo "terminal_exits_tmux: ok"
