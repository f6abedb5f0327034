#!/usr/bin/env bash
# The design command as a shell user runs it: the traced request as text and JSON on stdout with
# nothing on stderr, a refused entry, a batch from standard input, the image, a full disk, and
# --data-dir both before and after the word "design".
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8  # the text report is in ASCII under a locale that is not UTF-8
traced=(--supply dual --f-low 60 --f-high 20000 --vin 1 --vout 10 --vcc 12 --load 10000)

"$binary" design "${traced[@]}" > "$work/out" 2> "$work/err"
expect_eq 0 $? "exit status of the traced request"
[ ! -s "$work/err" ] || fail "stderr: $(cat "$work/err")"
expect_file_has "$work/out" "R1      22.5 kΩ             22.6 KΩ       1RESARY.DAT"

"$binary" design "${traced[@]}" --format json > "$work/json"
python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); assert d["state"]["r1Std"] == 22600, d' \
  "$work/json" || fail "the JSON does not read back"

"$binary" design "${traced[@]/20000/2000000}" --vout 17.6 > "$work/out" 2> "$work/err"
expect_eq 2 $? "exit status of a refused entry"
expect_eq "quillden design: --vout is given twice" "$(head -1 "$work/err")" "a repeated option"
"$binary" design --supply dual --f-low 60 --f-high 2000000 --vin 1 --vout 17.6 --vcc 12 \
  --load 10000 > "$work/out" 2> "$work/err"
expect_eq 2 $? "exit status of a refused entry"
expect_eq "quillden design: --vout: Highest expected frequency limits output to 17.5 volts pk-pk" \
  "$(cat "$work/err")" "the refusal"
[ ! -s "$work/out" ] || fail "stdout after a refusal"

printf 'supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\r\ndual,60,20000,1,10,12,10000\r\ndual,60,20000,1,0,12,10000' |
  "$binary" design --batch - > "$work/batch"
expect_eq 4 $? "exit status of a batch with a refused line"
expect_eq 3 "$(wc -l < "$work/batch")" "records"
expect_file_has "$work/batch" "voutPkPk: The output signal can not be 0."

"$binary" --data-dir "$QUILLDEN_SOURCE_DIR/nonexistent" design "${traced[@]}" 2> "$work/err"
expect_eq 6 $? "exit status without a data directory"
"$binary" design --data-dir="$(dirname "$binary")/data" "${traced[@]}" --png "$work/r.png" > /dev/null
expect_eq 0 $? "exit status with --png"
expect_eq "PNG" "$(head -c 4 "$work/r.png" | tail -c 3)" "the image's signature"

if [ -w /dev/full ]; then
  "$binary" design "${traced[@]}" > /dev/full 2> "$work/err"
  expect_eq 7 $? "exit status on a full disk"
  expect_file_has "$work/err" "No space left on device"
fi
echo ok
