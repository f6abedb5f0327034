#!/usr/bin/env bash
# --parts meet as a shell user meets it: the rule in the report, the deck at the worst corner run
# by ngspice within the half-power line at fLow, a batch from standard input, the usage errors.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
traced=(--supply single --f-low 60 --f-high 20000 --vin 1 --vout 10 --vcc 12 --load 10000)

"$binary" design "${traced[@]}" --parts meet > "$work/text"
expect_eq 0 $? "exit status with --parts meet"
expect_file_has "$work/text" "  Parts               meet: chosen together to meet the request"
expect_file_has "$work/text" "  Warnings            none"

"$binary" design "${traced[@]}" --parts meet --format spice --corner worst-flow > "$work/deck.cir"
expect_eq 0 $? "exit status of the deck at the worst corner"
(cd "$work" && ngspice -b deck.cir > "$work/spice.out" 2>&1)
expect_eq 0 $? "ngspice's exit status"
! grep -q "failed" "$work/spice.out" || fail "a measurement failed: $(cat "$work/spice.out")"
within=$(awk '$1 == "cornerflowdb" { print ($3 >= -3.0103) ? "yes" : "no: " $3 }' "$work/spice.out")
expect_eq "yes" "$within" "the worst corner's response at fLow"

printf 'supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\ndual,60,20000,1,10,12,10000\n' |
  "$binary" design --batch - --parts meet --verify > "$work/batch"
expect_eq 0 $? "exit status of a meet batch"
expect_file_has "$work/batch" ",worstCaseAtFLow_dB,"
expect_file_has "$work/batch" ",10200,102000,11300,"

"$binary" design "${traced[@]}" --parts meet --caps up > /dev/null 2> "$work/err"
expect_eq 2 $? "exit status of --parts meet with --caps up"
expect_file_has "$work/err" "--caps up and --parts meet both choose the capacitors; give one"
echo ok
