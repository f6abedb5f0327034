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

# A single supply's deck measures the phase the report gives (not a turn away); a design without
# a band measures no edge, so no measurement fails.
narrow=(--supply single --f-low 3.575e+04 --f-high 5.854e+05 --vin 0.0188 --vout 17.8 --vcc 20.7
  --load 25.9 --tolerance 2.5)
for design in "--supply single --f-low 1000 --f-high 50000 --vin 0.1 --vout 5 --vcc 12 --load 1k" \
  "${narrow[*]}" "${narrow[*]} --opamp-gbw 500k"; do
  # shellcheck disable=SC2086
  "$binary" design $design --format spice > "$work/deck.cir"
  # shellcheck disable=SC2086
  "$binary" design $design --format json > "$work/report.json"
  (cd "$work" && ngspice -b deck.cir > "$work/spice.out" 2>&1)
  expect_eq 0 $? "ngspice's exit status for $design"
  ! grep -q "failed" "$work/spice.out" || fail "a measurement failed: $(cat "$work/spice.out")"
  python3 - "$work/report.json" "$work/spice.out" << 'END' || fail "the deck and the report differ for $design"
import json, re, sys
v = json.load(open(sys.argv[1]))["verification"]
out = open(sys.argv[2]).read()
found = {m[0]: float(m[1]) for m in re.findall(r"^(\w+)\s+=\s+(\S+)$", out, re.M)}
for name, key in (("phaseatflow", "atFLow"), ("phaseatfhigh", "atFHigh")):
    assert abs(found[name] - v[key]["phaseDeg"]) < 1, (name, found[name], v[key]["phaseDeg"])
if v["fLower3dB"] is None:
    assert "flower3db" not in found and "fupper3db" not in found, found
else:
    assert abs(found["flower3db"] / v["fLower3dB"] - 1) < 0.01, (found, v["fLower3dB"])
    assert abs(found["fupper3db"] / v["fUpper3dB"] - 1) < 0.01, (found, v["fUpper3dB"])
END
done

printf 'supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\ndual,60,20000,1,10,12,10000\nsingle,60,20000,1,10,12,10000\n' |
  "$binary" design --batch - --verify --mc-runs 1000 > "$work/batch"
expect_eq 0 $? "exit status of a verified batch"
expect_eq 3 "$(wc -l < "$work/batch")" "records"
expect_file_has "$work/batch" ",midbandGain,"
expect_file_has "$work/batch" ",flow-below-3db,"
echo ok
