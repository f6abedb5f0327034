#!/usr/bin/env bash
# Terminals the program can not draw on are refused before anything is written to them, with a
# message that names the other front ends and the status of an unusable environment (5): an
# unknown terminal type, TERM=dumb, types (compiled here from tmux's own entry) that can not
# address the cursor or can not clear the screen, and no terminal at all.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
trap tmux_stop EXIT

terminfo="$TMUX_WORK/terminfo"
mkdir -p "$terminfo"
infocmp -x tmux-256color > "$TMUX_WORK/base" || fail "no tmux-256color terminal type"
sed -e '1,/^tmux-256color|/s/^tmux-256color|[^,]*,/quillden-nocup|no cursor addressing,/' \
  -e 's/\bcup=[^,]*,//' "$TMUX_WORK/base" | tic -x -o "$terminfo" - || fail "tic quillden-nocup"
sed -e '1,/^tmux-256color|/s/^tmux-256color|[^,]*,/quillden-noclear|no clearing,/' \
  -e 's/\bclear=[^,]*,//' "$TMUX_WORK/base" | tic -x -o "$terminfo" - || fail "tic quillden-noclear"
infocmp -A "$terminfo" quillden-nocup | grep -q '\bcup=' && fail "quillden-nocup has cup"
infocmp -A "$terminfo" quillden-noclear | grep -q '\bclear=' && fail "quillden-noclear has clear"

for term in dumb quillden-nocup quillden-noclear no-such-terminal; do
  tmux_run 80 30 TERMINFO="$terminfo" TERM=$term -- "$binary"
  expect_ended_with 5
  screen=$(pane -J)
  grep -qF "quillden: " <<< "$screen" || fail "TERM=$term: no message:$(printf '\n%s' "$screen")"
  grep -qF "'$term'" <<< "$screen" || fail "TERM=$term: the message does not name it"
  grep -qF "use --window, or --headless --keys FILE" <<< "$screen" ||
    fail "TERM=$term: the message does not name the other front ends"
  grep -qF "VELKAN" <<< "$screen" && fail "TERM=$term: the title was drawn"
done

"$binary" < /dev/null > "$TMUX_WORK/out" 2> "$TMUX_WORK/err"
expect_eq 5 $? "exit status without a terminal"
expect_file_has "$TMUX_WORK/err" "must be a terminal; use --window, or --headless --keys FILE"
expect_eq 0 "$(wc -c < "$TMUX_WORK/out")" "bytes written without a terminal"
echo "terminal_refused_tmux: ok"
