# Helpers of the terminal end-to-end scripts: the program in a tmux pane of a private server.
# Source after common.bash; call tmux_stop at the end (the scripts trap it).
export LC_ALL=C.UTF-8
TMUX_SOCKET=
TMUX_RUNS=0
TMUX_WORK=$(mktemp -d)
unset TMUX

tmux_() { tmux -u -L "$TMUX_SOCKET" -f /dev/null "$@"; }

tmux_stop() {
  tmux_unstall
  [ -z "$TMUX_SOCKET" ] || tmux_ kill-server 2>/dev/null
  rm -rf "$TMUX_WORK"
}

# tmux_run WIDTH HEIGHT [ENV=VALUE ...] -- ARGS: the program in a new pane of that size, inside
# a shell that records `stty -g` before and after it, its process id and its exit status, in
# $TMUX_WORK. With TMUX_OUTPUT set, every byte the pane is sent goes to that file too.
tmux_run() {
  local width=$1 height=$2
  shift 2
  local environment=()
  while [ "$1" != "--" ]; do environment+=("$1"); shift; done
  shift
  rm -f "$TMUX_WORK/before" "$TMUX_WORK/after" "$TMUX_WORK/status" "$TMUX_WORK/pid"
  tmux_unstall
  local command="cd '$TMUX_WORK'; stty -g > before;"
  command+=" sh -c 'echo \$\$ > pid; exec \"\$@\"' program env ${environment[*]} $*;"
  command+=" echo \$? > status; stty -g > after; sleep 600"
  tmux_ kill-server 2>/dev/null
  TMUX_RUNS=$((TMUX_RUNS + 1))
  TMUX_SOCKET="quillden-term-$$-$TMUX_RUNS"
  local record=()
  [ -z "${TMUX_OUTPUT:-}" ] || record=(\; pipe-pane -O -t 0 "cat > '$TMUX_OUTPUT'")
  tmux_ new-session -d -x "$width" -y "$height" sh -c "$command" "${record[@]}" ||
    fail "tmux did not start"
}

# tmux_shell WIDTH HEIGHT: an interactive bash, with job control, in a new pane of that size,
# working in $TMUX_WORK; type command lines into it with `keys`.
tmux_shell() {
  tmux_unstall
  tmux_ kill-server 2>/dev/null
  TMUX_RUNS=$((TMUX_RUNS + 1))
  TMUX_SOCKET="quillden-term-$$-$TMUX_RUNS"
  tmux_ new-session -d -x "$1" -y "$2" -c "$TMUX_WORK" \
    "env PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i" || fail "tmux did not start"
}

# The bytes the process $1 has written so far.
written_by() { sed -n 's/^wchar: //p' "/proc/$1/io" 2> /dev/null; }

# Whether the process $1 has ended (it is gone, or a zombie its parent has yet to wait for).
process_ended() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2> /dev/null)
  [ -z "$state" ] || [ "$state" = Z ]
}

# tmux_stall PID: the pane's terminal stops reading (its tmux server is stopped), then the
# program PID is made to draw its screen anew (SIGWINCH) until its writes no longer go through.
# tmux_unstall lets the server go on (tmux_run, tmux_shell and tmux_stop do so first).
TMUX_STALLED=
tmux_stall() {
  local last now same=0 rounds=0
  TMUX_STALLED=$(tmux_ display-message -p '#{pid}') || fail "no tmux server to stop"
  kill -s STOP "$TMUX_STALLED"
  last=$(written_by "$1")
  while ((same < 3)); do
    ((++rounds <= 300)) || fail "the writes of $1 to a terminal that reads nothing never stopped"
    kill -s WINCH "$1"
    sleep 0.1
    now=$(written_by "$1")
    if [ "$now" = "$last" ]; then ((++same)); else same=0; fi
    last=$now
  done
}
tmux_unstall() {
  [ -z "$TMUX_STALLED" ] || kill -s CONT "$TMUX_STALLED" 2> /dev/null
  TMUX_STALLED=
}

pane() { tmux_ capture-pane -p -t 0 "$@"; }
keys() { tmux_ send-keys -t 0 "$@"; }

# Waits up to $2 seconds (default 10) until the pane shows the text $1.
wait_for_pane() {
  wait_for "pane | grep -qF -- '$1'" "${2:-10}" ||
    fail "the pane never showed [$1]; it shows:$(printf '\n'; pane)"
}

# Waits for the program to end; checks its exit status $1 and that the terminal's modes are
# those it started with.
expect_ended_with() {
  wait_for "[ -s '$TMUX_WORK/status' ] && [ -s '$TMUX_WORK/after' ]" 10 ||
    fail "the program did not end; the pane shows:$(printf '\n'; pane)"
  expect_eq "$1" "$(cat "$TMUX_WORK/status")" "exit status"
  expect_eq "$(cat "$TMUX_WORK/before")" "$(cat "$TMUX_WORK/after")" "stty -g after the program"
}

# The colours tmux holds where the text $2 first stands in the screen $1 (from `pane -e`): the
# last foreground and background sequences before it, as tmux writes them.
colours_at() {
  local before=${1%%"$2"*} fg bg
  [ "$before" != "$1" ] || fail "the screen lacks [$2]"
  fg=$(grep -oE $'\e\\[(38;[0-9;]+|3[0-79]|9[0-7])m' <<< "$before" | tail -1)
  bg=$(grep -oE $'\e\\[(48;[0-9;]+|4[0-79]|10[0-7])m' <<< "$before" | tail -1)
  printf '%s%s' "$fg" "$bg" | cat -v
}

# "bold" or "normal": the weight tmux holds where the text $2 first stands in the screen $1.
weight_at() {
  local before=${1%%"$2"*} last
  last=$(grep -oE $'\e\\[(1|0|22|)m' <<< "$before" | tail -1)
  [ "$last" = $'\e[1m' ] && echo bold || echo normal
}
