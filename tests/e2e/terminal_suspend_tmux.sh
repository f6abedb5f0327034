#!/usr/bin/env bash
# Suspending the program under the shell's job control, by SIGTSTP sent to it and by Ctrl+Z typed:
# while it is stopped the terminal is the shell's, in the modes it had before; after `fg` the
# screen is drawn again exactly as it was, the cursor in the field, and the line being typed goes
# on where it was. On a terminal with an alternate screen and on one without.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
trap tmux_stop EXIT

# The menu's selection field starts at row 15, column 44 of the screen: row 17 of the 30-row pane.
field() { pane | sed -n 17p | cut -c44-60 | sed 's/ *$//'; }
cursor() { tmux_ display-message -p -t 0 '#{cursor_x} #{cursor_y}'; }
expect_field() {  # text cursor-column (from 1)
  wait_for "[ \"\$(field)\" = '$1' ] && [ \"\$(cursor)\" = '$(($2 - 1)) 16' ]" 5 ||
    fail "the field shows [$(field)] with the cursor at [$(cursor)], not [$1] at column $2"
}

# Stops the program ($1: "signal" or "key"), checks that the shell has the terminal back, and
# continues the program in the foreground: the pane must show what it showed before.
stop_and_continue() {
  local screen place
  screen=$(pane)
  place=$(cursor)
  rm -f "$TMUX_WORK/stopped"
  if [ "$1" = signal ]; then
    kill -s TSTP "$(cat "$TMUX_WORK/pid")"
  else
    keys C-z
  fi
  wait_for_pane "Stopped"
  if [ "$term" = tmux-256color ]; then
    pane | grep -qF "Selection is" && fail "the program's screen shows while it is stopped ($1)"
  fi
  keys "stty -g > stopped" Enter
  wait_for "[ -s '$TMUX_WORK/stopped' ]" 10 || fail "the shell did not get the terminal ($1)"
  expect_eq "$(cat "$TMUX_WORK/before")" "$(cat "$TMUX_WORK/stopped")" \
    "stty -g while the program is stopped ($1)"
  keys fg Enter
  wait_for '[ "$(pane)" = "$screen" ] && [ "$(cursor)" = "$place" ]' 10 ||
    fail "after fg ($1, $term) the pane shows, cursor at [$(cursor)], not [$place]:$(printf '\n'; pane)"
}

for term in tmux-256color vt100; do
  tmux_shell 80 30
  keys "stty -g > before; export TERM=$term" Enter
  wait_for "[ -s '$TMUX_WORK/before' ]" 10 || fail "the shell did not start"
  rm -f "$TMUX_WORK/status" "$TMUX_WORK/after" "$TMUX_WORK/pid"
  keys "sh -c 'echo \$\$ > pid; exec \"\$0\"' '$binary'" Enter
  wait_for_pane "Press <ENTER> to continue."
  keys Enter
  wait_for_pane "Selection is"
  keys -l 12
  expect_field 12 46
  stop_and_continue signal
  keys -l 3
  expect_field 123 47
  keys Left
  expect_field 123 46
  stop_and_continue key
  keys BSpace
  expect_field 13 45
  keys Escape
  keys -l 3
  keys Enter
  wait_for '[ "$(pane | grep . | tail -1)" = "\$" ]' 10 ||
    fail "no prompt after quitting; the pane shows:$(printf '\n'; pane)"
  keys "echo \$? > status; stty -g > after" Enter
  wait_for "[ -s '$TMUX_WORK/status' ] && [ -s '$TMUX_WORK/after' ]" 10 ||
    fail "the program did not end; the pane shows:$(printf '\n'; pane)"
  expect_eq 0 "$(cat "$TMUX_WORK/status")" "exit status ($term)"
  expect_eq "$(cat "$TMUX_WORK/before")" "$(cat "$TMUX_WORK/after")" "stty -g after the program"
done
echo "terminal_suspend_tmux: ok"
