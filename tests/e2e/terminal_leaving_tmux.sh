#!/usr/bin/env bash
# On terminals without an alternate screen (vt100, linux) what the program shows last stays on
# the terminal, so its last screen must reach the terminal before it is given back: after 3 the
# menu is gone (the quit clears rows 1-24; the footer row keeps its text), after Ctrl+C the line
# ends in "*Break*".
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
trap tmux_stop EXIT

footer="                 Make a selection from the MAIN MENU then <ENTER>."
for term in vt100 linux; do
  for ending in quit break; do
    tmux_run 80 30 TERM=$term -- "$binary"
    wait_for_pane "Press <ENTER> to continue."
    keys Enter
    wait_for_pane "(3) Quit this program."
    if [ "$ending" = quit ]; then
      keys 3 Enter
      expect_ended_with 0
    else
      keys -l 2
      keys C-c
      expect_ended_with 130
    fi
    # The 25 rows stand on rows 3 to 27 of the pane.
    screen=$(pane)
    rows=$(sed -n 3,26p <<< "$screen" | sed 's/ *$//')
    if [ "$ending" = quit ]; then
      expect_eq "" "$(tr -d '\n' <<< "$rows")" "$term: rows 1-24 of the screen after quitting"
    else
      expect_eq "                             Selection is  2*Break*" \
        "$(sed -n 17p <<< "$screen" | sed 's/ *$//')" "$term: the selection row after Ctrl+C"
      grep -qF "(3) Quit this program." <<< "$rows" || fail "$term: the menu went after Ctrl+C"
    fi
    expect_eq "$footer" "$(sed -n 27p <<< "$screen" | sed 's/ *$//')" "$term: the footer row"
  done
done
echo "terminal_leaving_tmux: ok"
