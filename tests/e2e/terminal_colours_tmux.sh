#!/usr/bin/env bash
# The menu's colours on terminals of each colour depth, as tmux holds them: the frame (14 on 9,
# showing on blue) and the panel (0 on 7). Terminal types with 16 colours and with the RGB flag
# are compiled here from tmux's own entry.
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

E=$'\e'
# Environment | the frame's top-left corner (row 7, column 20 of the pane) with the SGR tmux
# holds for it | the panel's first cell (row 10, column 20), whose black foreground the cyan
# cell before it has already set.
while IFS='|' read -r environment frame panel; do
  tmux_run 80 30 TERMINFO="$terminfo" COLORTERM= $environment -- "$binary"
  wait_for_pane "Press <ENTER> to continue."
  keys Enter
  wait_for_pane "MAIN MENU"
  screen=$(pane -e)
  row7=$(sed -n 7p <<< "$screen")
  row10=$(sed -n 10p <<< "$screen")
  [[ "$row7" == "                   $frame╔"* ]] ||
    fail "$environment: the frame's corner shows as [$(cat -v <<< "${row7:0:60}")]"
  if [ -z "$panel" ]; then
    [[ "$screen" != *"$E["* ]] || fail "$environment: colours on a terminal without them"
  else
    [[ "$row10" == "                   $panel "* ]] ||
      fail "$environment: the panel shows as [$(cat -v <<< "${row10:0:60}")]"
  fi
  keys 3 Enter
  expect_ended_with 0
done <<ROWS
TERM=tmux-256color COLORTERM=truecolor|${E}[38;2;255;255;85m${E}[48;2;0;0;170m|${E}[48;2;170;170;170m
TERM=quillden-rgb|${E}[38;2;255;255;85m${E}[48;2;0;0;170m|${E}[48;2;170;170;170m
TERM=tmux-256color|${E}[38;5;227m${E}[48;5;19m|${E}[48;5;248m
TERM=quillden-16color|${E}[93m${E}[44m|${E}[47m
TERM=screen|${E}[1m${E}[33m${E}[44m|${E}[47m
TERM=xterm-mono||
ROWS
echo "terminal_colours_tmux: ok"
