#!/usr/bin/env bash
# A terminal that stopped reading (its tmux server stopped, the program's writes to it blocked):
# a signal that ends the program still ends it at once, with its usual status (143, 130, 8 for
# the hang-up, 138), the terminal's modes given back, and the terminal it shares with the shell
# left blocking as it was. The time each took is printed; bench/run keeps it as a figure.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
trap tmux_stop EXIT

for signal in TERM INT HUP USR1; do
  tmux_run 80 30 -- "$binary"
  wait_for_pane "Press <ENTER> to continue."
  keys Enter
  wait_for_pane "Selection is"
  pid=$(cat "$TMUX_WORK/pid") || fail "no process id of the program"
  shell=$(tmux_ display-message -p -t 0 '#{pane_pid}')
  tmux_stall "$pid"
  start=$(date +%s%N)
  kill -s "$signal" "$pid"
  tries=1000
  until process_ended "$pid"; do
    ((--tries > 0)) || fail "SIG$signal did not end the program while its terminal read nothing"
    sleep 0.01
  done
  echo "terminal_stalled_tmux: SIG$signal ended it in $((($(date +%s%N) - start) / 1000000)) ms"
  flags=$(sed -n 's/^flags:\s*//p' "/proc/$shell/fdinfo/0")
  [ -n "$flags" ] || fail "no flags of the pane's terminal"
  (((8#$flags & 8#4000) == 0)) || fail "SIG$signal left the terminal non-blocking (flags $flags)"
  tmux_unstall
  case $signal in
    HUP) expect_ended_with 8 ;;
    *) expect_ended_with $((128 + $(kill -l "$signal"))) ;;
  esac
done
echo "terminal_stalled_tmux: ok"
