#!/usr/bin/env bash
# The verification as a shell user meets it: the Bode plot as SVG and PNG from the real program
# (its plot module), the SPICE deck run by ngspice, a verified batch from standard input.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
traced=(--supply dual --f-low 60 --f-high 20000 --vin 1 --vout 10 --vcc 12 --load 10000)

"$binary" design "${traced[@]}" --plot "$work/bode.svg" > /dev/null 2> "$work/err"
expect_eq 0 $? "exit status with --plot FILE.svg"
[ ! -s "$work/err" ] || fail "stderr: $(cat "$work/err")"
expect_file_has "$work/bode.svg" "<svg"
"$binary" design "${traced[@]/dual/single}" --plot "$work/bode.PNG" > /dev/null
expect_eq 0 $? "exit status with --plot FILE.PNG"
expect_eq "PNG" "$(head -c 4 "$work/bode.PNG" | tail -c 3)" "the plot's signature"
"$binary" design "${traced[@]}" --plot "$work/none/bode.png" > "$work/out" 2> "$work/err"
expect_eq 7 $? "exit status when the plot can not be written"
expect_file_has "$work/err" "--plot: can not write $work/none/bode.png: No such file or directory"
[ ! -s "$work/out" ] || fail "stdout after a plot that failed"

"$binary" design "${traced[@]}" --format spice > "$work/deck.cir"
expect_eq 0 $? "exit status with --format spice"
(cd "$work" && ngspice -b deck.cir > "$work/spice.out" 2>&1)
expect_eq 0 $? "ngspice's exit status"
! grep -q "failed" "$work/spice.out" || fail "a measurement failed: $(cat "$work/spice.out")"
expect_file_has "$work/spice.out" "midbandgain = 1.00746"

printf 'supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\ndual,60,20000,1,10,12,10000\nsingle,60,20000,1,10,12,10000\n' |
  "$binary" design --batch - --verify --mc-runs 1000 > "$work/batch"
expect_eq 0 $? "exit status of a verified batch"
expect_eq 3 "$(wc -l < "$work/batch")" "records"
expect_file_has "$work/batch" ",midbandGain,"
expect_file_has "$work/batch" ",flow-below-3db,"
echo ok
