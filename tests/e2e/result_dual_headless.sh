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
# R1 22500, R2 225000, R3 25000 ohms and C1 1.18e-6, C2 2.65e-7 farads, each at its nearest
# table value.
check_panel "$panel" "Press <ENTER> to return to MAIN MENU." <<'ROWS'
19|  R1        22.6 KΩ
20|  R2        226 KΩ
21|  R3        24.9 KΩ
22|  C1        1.2 uf
23|  C2        .27 uf
24|  IC1       NE531N
25|  Vout      10 Vpk-pk
26|  Vin       1 Vpk-pk
27|  Vcc/ee  +- 12 Volts
28|  Gain      10
ROWS
expect_file_has "$panel.txt" "-Vee"
grep -qF "outside the standard-value table" "$panel.txt" && fail "a value is marked outside its table"
check_menu_follows "$panel"
echo "result_dual_headless: ok"
