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
# R1 = R2 150000, R3 225000, R4 25000 ohms; C1 3.53e-7, C2 2.65e-6, C3 1.06e-7 farads.
check_panel "$panel" "Press <ENTER> to return to the MAIN MENU." <<'ROWS'
17|  R1        150 KΩ
18|  R2        150 KΩ
19|  R3        226 KΩ
20|  R4        24.9 KΩ
21|  C1        .33 uf
22|  C2        2.7 uf
23|  C3        .1 uf
24|  IC1       NE531N
25|  Vout      10 Vpk-pk
26|  Vin       1 Vpk-pk
27|  Vcc/ee  +- 12 Volts
28|  Gain      10
ROWS
# The second +Vcc label on row 2, over the frame's top line.
expect_eq "+Vcc" "$(row_text "$panel.txt" 2 33 | sed 's/^ *//')" "the label of R1's supply"
grep -qF -- "-Vee" "$panel.txt" && fail "a single-supply drawing has a -Vee label"
check_menu_follows "$panel"
echo "result_single_headless: ok"
