#!/usr/bin/env bash
# The same request for a single supply rail, from the menu to the finished value panel and back.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/result_screen.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_request "$binary" $'\n2\n60\n20000\n1\n10\n12\n10000\n\n\n3\n'
panel=$(panel_dump "Press <ENTER> to return to the MAIN MENU.")
check_panel "$panel" "Press <ENTER> to return to the MAIN MENU." < <(single_panel_rows)
# The second +Vcc label on row 2, over the frame's top line.
expect_eq "+Vcc" "$(row_text "$panel.txt" 2 33 | sed 's/^ *//')" "the label of R1's supply"
grep -qF -- "-Vee" "$panel.txt" && fail "a single-supply drawing has a -Vee label"
check_menu_follows "$panel"
echo "result_single_headless: ok"
