#!/usr/bin/env bash
# The menu's colours on terminals of each colour depth, as tmux holds them: the frame (14 on 9,
# showing on blue) and the panel (0 on 7). Terminal types with 16 colours and with the RGB flag
# are compiled here from tmux's own entry. A non-empty NO_COLOR asks for no colours at all.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
trap tmux_stop EXIT

terminfo="$TMUX_WORK/terminfo"
mkdir -p "$terminfo"
infocmp -x tmux-256color > "$TMUX_WORK/base" || fail "no tmux-256color terminal type"
sed -e '1,/^tmux-256color|/s/^tmux-256color|[^,]*,/quillden-16color|sixteen colours,/' \
  -e 's/colors#0x100,/colors#16,/; s/colors#256,/colors#16,/; s/pairs#0x10000,/pairs#256,/' \
  "$TMUX_WORK/base" | tic -x -o "$terminfo" - || fail "tic quillden-16color"
sed -e '1,/^tmux-256color|/s/^tmux-256color|[^,]*,/quillden-rgb|direct colour flag,\n\tRGB,/' \
  "$TMUX_WORK/base" | tic -x -o "$terminfo" - || fail "tic quillden-rgb"

# Environment | the colours of the menu frame's top-left corner (14 on 9, showing on blue) | its
# weight | the colours of the first choice's text (0 on 7), as tmux holds them.
while IFS='|' read -r environment frame weight panel; do
  tmux_run 80 30 TERMINFO="$terminfo" COLORTERM= $environment -- "$binary"
  wait_for_pane "Press <ENTER> to continue."
  keys Enter
  wait_for_pane "MAIN MENU"
  screen=$(pane -e)
  expect_eq "$frame" "$(colours_at "$screen" "╔")" "$environment: the frame's colours"
  expect_eq "$weight" "$(weight_at "$screen" "╔")" "$environment: the frame's weight"
  expect_eq "$panel" "$(colours_at "$screen" "(1) Use")" "$environment: the choice's colours"
  [ -n "$panel" ] || [[ "$screen" != *$'\e['* ]] || fail "$environment: colours without colours"
  keys 3 Enter
  expect_ended_with 0
done <<'ROWS'
TERM=tmux-256color COLORTERM=truecolor|^[[38;2;255;255;85m^[[48;2;0;0;170m|normal|^[[38;2;0;0;0m^[[48;2;170;170;170m
TERM=quillden-rgb|^[[38;2;255;255;85m^[[48;2;0;0;170m|normal|^[[38;2;0;0;0m^[[48;2;170;170;170m
TERM=tmux-256color|^[[38;5;227m^[[48;5;19m|normal|^[[38;5;16m^[[48;5;248m
TERM=quillden-16color|^[[93m^[[44m|normal|^[[30m^[[47m
TERM=screen|^[[33m^[[44m|bold|^[[30m^[[47m
TERM=xterm-mono||normal|
TERM=tmux-256color COLORTERM=truecolor NO_COLOR=1||normal|
TERM=screen NO_COLOR=yes||normal|
TERM=tmux-256color NO_COLOR=|^[[38;5;227m^[[48;5;19m|normal|^[[38;5;16m^[[48;5;248m
ROWS
echo "terminal_colours_tmux: ok"
