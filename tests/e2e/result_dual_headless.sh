#!/usr/bin/env bash
# The traced dual-supply request from the menu to the finished value panel and back: 60 Hz to
# 20 kHz, 1 V in, 10 V out, 12 V supply, 10 kohm load, the 1 % default tolerance.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/result_screen.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_request "$binary" $'\n1\n60\n20000\n1\n10\n12\n10000\n\n\n3\n'
panel=$(panel_dump "Press <ENTER> to return to MAIN MENU.")
check_panel "$panel" "Press <ENTER> to return to MAIN MENU." < <(dual_panel_rows)
expect_file_has "$panel.txt" "-Vee"
grep -qF "outside the standard-value table" "$panel.txt" && fail "a value is marked outside its table"
check_menu_follows "$panel"
echo "result_dual_headless: ok"
