#!/usr/bin/env bash
# The entry form end to end in a terminal: the walk of tests/fixtures/entry_walk.keys typed into
# tmux line by line, each line waiting for the screen it leads to.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
export LC_ALL=C.UTF-8
command -v tmux >/dev/null || fail "tmux is not installed"
work=$(mktemp -d)
socket="quillden-entry-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

tmux -L "$socket" -f /dev/null new-session -d -s walk -x 80 -y 30 \
  "TERM=xterm-256color '$binary'; echo \$? > '$work/status'; sleep 30"
screen() { tmux -L "$socket" capture-pane -p -t walk; }
shows() { screen | grep -qF -- "$1"; }
# Types lines, each ended by ENTER, and keeps them to compare with the key file.
type_lines() {
  local line
  for line in "$@"; do
    [ -n "$line" ] && tmux -L "$socket" send-keys -t walk -l -- "$line"
    tmux -L "$socket" send-keys -t walk Enter
    printf '%s\n' "$line" >> "$work/typed"
  done
}
# Types one line and waits for the text it should bring to the screen.
step() {  # line expected
  type_lines "$1"
  wait_for "shows $(printf '%q' "$2")" 10 || { screen >&2; fail "after [$1]: no [$2]"; }
}
wait_for "shows 'Press <ENTER> to continue.'" 10 || { screen >&2; fail "no title screen"; }

# The lines of a complete form are followed by "1", "1", "M": whether or not a screen after the
# form waits for ENTER, the menu comes next (see entry_walk_headless.sh).
leave_pass() {
  type_lines 1 1 M
  wait_for "shows 'Selection is' && ! shows 'SUPPLY'" 20 || { screen >&2; fail "no menu after the pass"; }
}

step "" "(3) Quit this program."
step 1 "DUAL SUPPLY"
step -1 " Frequency must be positive."
step "" " On <ENTER> or 0 computer defaults to 60."
step "" " Highest expected frequency of input signal(in hertz)="
step 10 " Must be greater then or equal to lowest expected frequency."
step "" " Highest expected frequency of input signal(in hertz)="
step "1,000" "Redo from start"
step 2000000 " Maximum magnitude of input signal (pk-pk volts)="
step 43 " Input can not be greater then 42 volts pk-pk."
step "" " Maximum magnitude of input signal (pk-pk volts)="
step 1 " Maximum possible is 17.5 volts pk-pk."
step 1 " Use a voltage follower if you want a gain of 1."
step "" " Maximum possible is 17.5 volts pk-pk."
step .5 " Output must be greater than input; gain can not be below 1."
step "" " Maximum possible is 17.5 volts pk-pk."
step 17.6 " Highest expected frequency limits output to 17.5 volts pk-pk"
step "" " Maximum possible is 17.5 volts pk-pk."
step 10 " Select from 6 to 22 volts."
step 5 " Supply voltage can not be less then 6 volts."
step "" " Select from 6 to 22 volts."
step 12 " The load (in ohms)="
step 0 " The load can't be 0."
step "" " The load (in ohms)="
step 1E400 " That number is too large."
step "" " The load (in ohms)="
step 10000 " Resistor tolerance (1, 5, or 10)="
form=$(screen)
for line in \
  "        Lowest expected frequency of input signal (in hertz)=  60" \
  "        Maximum possible is 17.5 volts pk-pk." \
  "        Vcc (positive supply rail in volts)=  12" \
  "        -Vee assummed to be same value but opposite polarity." \
  "        The load (in ohms)=  10000" \
  "        On <ENTER> computer defualts to 1%." \
  "       Provide the required parameters then <ENTER>;     <M> for MAIN MENU"; do
  grep -qF -- "$line" <<<"$form" || fail "the complete dual form lacks [$line]"
done
type_lines 5
leave_pass

step 2 "SINGLE SUPPLY"
step "" " Highest expected frequency of input signal(in hertz)="
step 200000000 " That frequency is inpractical for this design."
step "" " Highest expected frequency of input signal(in hertz)="
step 500000 " Maximum magnitude of input signal (pk-pk volts)="
step -1 " The input signal must be a positive value."
step "" " Maximum magnitude of input signal (pk-pk volts)="
step 2 " Maximum possible is 21 volts pk-pk."
step 2 " Use a voltage follower if you want a gain of 1."
step "" " Maximum possible is 21 volts pk-pk."
step 21.5 " Highest expected frequency limits output to 21 volts pk-pk"
step "" " Maximum possible is 21 volts pk-pk."
step 21 " Select from 22 to 22 volts."
step 21 " Supply voltage can not be less then 22 volts."
step "" " Vcc (positive supply rail in volts)="
step 22 " The load (in ohms)="
step -5 " The load must be a positive value."
step "" " The load (in ohms)="
step 47 " Resistor tolerance (1, 5, or 10)="
type_lines ""
leave_pass

type_lines 3
wait_for "[ -s '$work/status' ]" 10 || { screen >&2; fail "the program did not end"; }
expect_eq 0 "$(cat "$work/status")" "exit status after quitting"
keys="${QUILLDEN_SOURCE_DIR:-$(dirname "$0")/../..}/tests/fixtures/entry_walk.keys"
cmp -s "$keys" "$work/typed" || fail "the walk typed differs from $keys"
echo "entry_walk_tmux: ok"
