#!/usr/bin/env bash
# The noise, DC offset and bill of materials as a shell user meets them: the exported deck's
# noise and offset run by ngspice beside the JSON's, the bill of materials on standard output,
# beside another format and one file per line of a batch.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
traced=(--supply single --f-low 60 --f-high 20000 --vin 1 --vout 10 --vcc 12 --load 10000)

"$binary" design "${traced[@]}" --format spice --temperature 40 > "$work/deck.cir"
expect_eq 0 $? "exit status with --format spice"
(cd "$work" && ngspice -b deck.cir > "$work/spice.out" 2>&1)
expect_eq 0 $? "ngspice's exit status"
"$binary" design "${traced[@]}" --format json --temperature 40 > "$work/design.json"
# Each of ngspice's figures against the JSON's: within 1 % (2 % for the integrated noise).
python3 - "$work/spice.out" "$work/design.json" << 'PY' || fail "ngspice and the report differ"
import json, re, sys
spice = dict(re.findall(r"^(\w+) = (\S+)$", open(sys.argv[1]).read(), re.M))
v = json.load(open(sys.argv[2]))["verification"]
pairs = [("outputdensity", v["noise"]["outputDensity"], 0.01),
         ("inputdensity", v["noise"]["inputDensity"], 0.01),
         ("outputrms", v["noise"]["outputRms"], 0.02),
         ("outputoffset", v["dc"]["outputOffsetV"], 0.005)]
bad = [(n, spice.get(n), r) for n, r, t in pairs if n not in spice or abs(float(spice[n]) / r - 1) > t]
print(bad if bad else "agree")
sys.exit(1 if bad else 0)
PY

"$binary" design "${traced[@]}" --format bom > "$work/bom.csv"
expect_eq 0 $? "exit status with --format bom"
expect_eq "reference,part,value,shown,series,tolerancePct,ratingV,ratingW,polarized,notes" \
  "$(head -1 "$work/bom.csv")" "the header"
expect_eq 9 "$(wc -l < "$work/bom.csv")" "lines: the header, seven parts, the op-amp"
expect_file_has "$work/bom.csv" "C2,capacitor,2.7e-06,2.7 uf,E12,10,25,,true,"
"$binary" design "${traced[@]}" --format json --bom "$work/beside.csv" > /dev/null
expect_eq 0 $? "exit status with --bom FILE"
cmp -s "$work/bom.csv" "$work/beside.csv" || fail "--bom FILE differs from --format bom"

mkdir "$work/boms"
printf 'supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\ndual,60,20000,1,10,12,10000\nsingle,60,20000,1,10,12,10000\n' |
  "$binary" design --batch - --bom "$work/boms" > /dev/null
expect_eq 0 $? "exit status of a batch with --bom DIR"
expect_eq "2.csv 3.csv" "$(cd "$work/boms" && echo *)" "the batch's files"
cmp -s "$work/bom.csv" "$work/boms/3.csv" || fail "line 3's bill differs from the single design's"
"$binary" design --batch - --bom "$work/bom.csv" < /dev/null 2> "$work/err"
expect_eq 7 $? "exit status when --bom DIR is a file"
expect_file_has "$work/err" "--bom: $work/bom.csv is not a directory"
echo ok
