#!/usr/bin/env bash
# The terminal device in tmux: title, menu with its frame, quitting with 3 and with Ctrl+C; the
# terminal's modes are the same afterwards.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
trap tmux_stop EXIT

for ending in quit break; do
  tmux_run 80 30 -- "$binary"
  wait_for_pane "Press <ENTER> to continue."
  keys Enter
  wait_for_pane "MAIN MENU"
  screen=$(pane)
  for frame in ╔ ═ ╗ ║ ╚ ╝; do
    grep -qF "$frame" <<< "$screen" || fail "the menu lacks the frame character $frame"
  done
  grep -qF "║              MAIN MENU" <<< "$screen" || fail "the menu title is not in its frame"
  grep -qF "(3) Quit this program." <<< "$screen" || fail "the menu lacks its third choice"
  # The 25 rows stand centred in the 30 of the pane: the header on row 3, the footer on row 27.
  expect_eq "                 VELKAN - CAPACITOR-COUPLED NONINVERTING OP-AMP" \
    "$(sed -n 3p <<< "$screen" | sed 's/ *$//')" "menu header on row 3"
  expect_eq "                 Make a selection from the MAIN MENU then <ENTER>." \
    "$(sed -n 27p <<< "$screen" | sed 's/ *$//')" "menu footer on row 27"
  # The cursor waits in the selection field (row 15, column 44 of the screen).
  expect_eq "43 16" "$(tmux_ display-message -p -t 0 '#{cursor_x} #{cursor_y}')" "cursor"
  if [ "$ending" = quit ]; then
    keys 3 Enter
    expect_ended_with 0
  else
    keys C-c
    expect_ended_with 130
  fi
done
echo "terminal_menu_tmux: ok"
