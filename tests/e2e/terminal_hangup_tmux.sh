#!/usr/bin/env bash
# The terminal going away: the pane closed while the program waits at the menu ends it with the
# status of a lost device (8), whether the hang-up signal ends it or, ignored as nohup does, the
# terminal's end is found when reading. And the answer to the device attributes request, coming
# after the program stopped waiting for it (the terminal held up), is read before a signal ends
# the program, never left for the shell.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
server=
cleanup() {
  [ -z "$server" ] || kill -s CONT "$server" 2>/dev/null
  tmux_stop
}
trap cleanup EXIT

# A pane whose shell survives the pane (it ignores SIGHUP) and records the program's status.
start_pane() {  # shell commands around "$program"
  tmux_ kill-server 2>/dev/null
  TMUX_RUNS=$((TMUX_RUNS + 1))
  TMUX_SOCKET="quillden-term-$$-$TMUX_RUNS"
  rm -f "$TMUX_WORK/status" "$TMUX_WORK/pid" "$TMUX_WORK/left"
  tmux_ new-session -d -x 80 -y 30 -c "$TMUX_WORK" bash -c "$1" || fail "tmux did not start"
}

for hangup in signal ignored; do
  if [ "$hangup" = signal ]; then program="env --default-signal=HUP '$binary'"; else program="'$binary'"; fi
  start_pane "trap '' HUP; $program; echo \$? > status"
  wait_for_pane "Press <ENTER> to continue."
  keys Enter
  wait_for_pane "Selection is"
  tmux_ kill-pane -t 0
  wait_for "[ -s '$TMUX_WORK/status' ]" 10 || fail "the program did not end when the pane closed ($hangup)"
  expect_eq 8 "$(cat "$TMUX_WORK/status")" "exit status after the pane closed ($hangup)"
done

# The tmux server stopped before the program starts, so the request goes unanswered while the
# program waits for it; it draws the title, is ended by SIGTERM, then the terminal answers.
start_pane "echo \$\$ > shell; stty -g > before; sleep 0.5
  sh -c 'echo \$\$ > pid; exec \"\$0\"' '$binary'; echo \$? > status; stty -g > after
  read -rs -t 1 -n 64 left; printf '%q' \"\$left\" > left; sleep 600"
server=$(tmux_ display-message -p '#{pid}')
wait_for "[ -s '$TMUX_WORK/shell' ]" 10 || fail "the pane did not start"
kill -s STOP "$server"
wait_for "[ -s '$TMUX_WORK/pid' ]" 10 || fail "the program did not start"
pid=$(cat "$TMUX_WORK/pid")
# Written: the request (3 bytes), then, the wait over, the title.
wait_for "[ \"\$(sed -n 's/^wchar: //p' /proc/$pid/io 2>/dev/null || echo 0)\" -gt 100 ]" 10 ||
  fail "the program did not draw its title"
kill -s TERM "$pid"
sleep 0.2
kill -s CONT "$server"
server=
wait_for "[ -s '$TMUX_WORK/left' ]" 10 || fail "the shell did not go on after the program"
expect_eq 143 "$(cat "$TMUX_WORK/status")" "exit status after SIGTERM"
expect_eq "$(cat "$TMUX_WORK/before")" "$(cat "$TMUX_WORK/after")" "stty -g after the program"
expect_eq "''" "$(cat "$TMUX_WORK/left")" "what the shell read after the program"
echo "terminal_hangup_tmux: ok"
