#!/usr/bin/env bash
# Under a locale that is not UTF-8 (LC_ALL=C) nothing but ASCII reaches the terminal: the frames
# in its line-drawing set (single lines for the double ones), the ohm sign as O, the result
# screen as a coarse ASCII drawing of its cells; on a terminal type without a line-drawing set
# (compiled here from tmux's own entry) the frames are ASCII too.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
. "$(dirname "$0")/result_screen.bash"
trap tmux_stop EXIT

terminfo="$TMUX_WORK/terminfo"
mkdir -p "$terminfo"
infocmp -1 -x tmux-256color > "$TMUX_WORK/base" || fail "no tmux-256color terminal type"
sed -e '1,/^tmux-256color|/s/^tmux-256color|[^,]*,/quillden-noacs|no line drawing,/' \
  -e '/^[[:space:]]*\(acsc\|smacs\|rmacs\|enacs\)=/d' "$TMUX_WORK/base" |
  tic -x -o "$terminfo" - || fail "tic quillden-noacs"
infocmp -1 -A "$terminfo" quillden-noacs | grep -qE '(acsc|smacs)=' && fail "quillden-noacs has line drawing"

row() { sed -n "$2p" <<< "$1"; }
repeat() { local out="" i; for ((i = 0; i < $2; i++)); do out+=$1; done; printf '%s' "$out"; }
# The pane with attributes, its colours left out: line drawing stands between SO and SI.
drawn() { pane -e | sed $'s/\e\\[[0-9;]*m//g'; }
non_ascii() { LC_ALL=C tr -d '\000-\177' < "$TMUX_OUTPUT" | wc -c; }
export TMUX_OUTPUT="$TMUX_WORK/output"

# The menu's frame (row 5 of the screen, row 7 of the pane): in line drawing.
tmux_run 80 30 TERM=tmux-256color LC_ALL=C -- "$binary"
wait_for_pane "Press <ENTER> to continue."
keys Enter
wait_for_pane "(3) Quit this program."
menu=$(drawn)
expect_eq "                   "$'\x0e'"l$(repeat q 38)k"$'\x0f' "$(row "$menu" 7 | sed 's/ *$//')" \
  "the menu's top edge"
[[ "$(row "$menu" 8)" == *$'\x0e'x$'\x0f'*"MAIN MENU"*$'\x0e'x$'\x0f'* ]] ||
  fail "the menu's sides are not in line drawing: [$(row "$menu" 8 | cat -v)]"
# The traced dual-supply request: its drawing in ASCII, the panel's values with O for the ohm.
keys -l 1
keys Enter
for line in 60 20000 1 10 12 10000 ""; do type_line "$line"; done
prompt="Press <ENTER> to return to MAIN MENU."
wait_for_pane "$prompt"
screen=$(pane)
check_panel_pane "$screen" "$prompt" < <(dual_panel_rows | sed 's/Ω/O/')
expect_eq "+$(repeat - 78)+" "$(row "$screen" 2)" "the frame's top edge"
for r in $(seq 3 28); do
  line=$(row "$screen" "$r")
  expect_eq "|" "${line:0:1}" "the frame's left side on row $r"
  expect_eq "|" "${line:79:1}" "the frame's right side on row $r"
done
for r in $(seq 6 23); do
  line=$(row "$screen" "$r")
  [[ "${line:1:78}" == *[-_\|/\\+=.\'#]* ]] || fail "no drawing on row $r: [$line]"
done
keys Enter
wait_for_pane "(1) Use a dual supply rail."
keys 3 Enter
expect_ended_with 0
expect_eq 0 "$(non_ascii)" "bytes beyond ASCII written under LC_ALL=C"

# No line-drawing set: the frame in ASCII.
tmux_run 80 30 TERMINFO="$terminfo" TERM=quillden-noacs LC_ALL=C -- "$binary"
wait_for_pane "Press <ENTER> to continue."
keys Enter
wait_for_pane "(3) Quit this program."
menu=$(pane)
expect_eq "                   +$(repeat - 38)+" "$(row "$menu" 7 | sed 's/ *$//')" "the frame's top"
expect_eq "                   |              MAIN MENU               |" \
  "$(row "$menu" 8 | sed 's/ *$//')" "the frame's sides"
[[ "$(pane -e)" != *$'\x0e'* ]] || fail "line drawing on a terminal without it"
keys 3 Enter
expect_ended_with 0
expect_eq 0 "$(non_ascii)" "bytes beyond ASCII written under LC_ALL=C without line drawing"
echo "terminal_ascii_tmux: ok"
