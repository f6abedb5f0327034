#!/usr/bin/env bash
# The table generator on series files it must refuse, and on the real ones with a byte-order mark.
#   make_tables.sh MAKE_TABLES SOURCE_DIR
set -uo pipefail
tool=$1
source_dir=$2
. "$source_dir/tests/e2e/common.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tables from the real series, to compare with.
"$tool" "$source_dir/data" "$work/reference" || fail "the real series are refused"

# Copies the real series into $work/$1, for a case to spoil one of them.
series() {
  mkdir -p "$work/$1"
  cp "$source_dir"/data/e*.txt "$work/$1/"
}
# Runs the tool on $work/$1 and expects it to refuse with a message that has $2.
refused() {
  timeout 10 "$tool" "$work/$1" "$work/$1-out" 2> "$work/$1.err"
  local status=$?
  [ $status -ne 124 ] || fail "$1: the tool hangs"
  [ $status -ne 0 ] || fail "$1: accepted"
  grep -qF -- "$2" "$work/$1.err" || fail "$1: message [$(cat "$work/$1.err")] lacks [$2]"
  [ ! -e "$work/$1-out/CAPTRARY.DAT" ] || fail "$1: wrote tables"
}

# Mantissas that strtod takes but the series never writes, or of the wrong number of digits.
for word in 1e0 0x1p0 1.00 1 1. .5 +1.0 1,0 10.0 0.9 inf 1.0e0; do
  name="mantissa-$word"
  series "$name"
  sed -i "s/^1\.0 1\.2/$word 1.2/" "$work/$name/e12.txt"
  grep -q "^$word 1.2" "$work/$name/e12.txt" || fail "$name: the case was not written"
  refused "$name" "\"$word\" is not a value of a decade"
done
series e96-two-digits
sed -i 's/^1\.00 1\.02/1.0 1.02/' "$work/e96-two-digits/e96.txt"
refused e96-two-digits '"1.0" is not a value of a decade from 1 to 10 with 3 digits'

# Files that are not regular files: the tool must neither wait for a FIFO's writer nor read a
# device or a directory.
series fifo
rm "$work/fifo/e12.txt"
mkfifo "$work/fifo/e12.txt"
refused fifo "not a regular file"
series device
ln -sf /dev/zero "$work/device/e12.txt"
refused device "not a regular file"
series directory
rm "$work/directory/e12.txt"
mkdir "$work/directory/e12.txt"
refused directory "not a regular file"

# A byte-order mark before the first comment line: the same tables as without one.
series bom
for file in "$work"/bom/e*.txt; do
  { printf '\xEF\xBB\xBF'; cat "$source_dir/data/$(basename "$file")"; } > "$file"
done
"$tool" "$work/bom" "$work/bom-out" 2> "$work/bom.err" || fail "bom: refused: $(cat "$work/bom.err")"
for table in 1RESARY.DAT 5RESARY.DAT 10RESARY.DAT CAPTRARY.DAT; do
  cmp -s "$work/reference/$table" "$work/bom-out/$table" || fail "bom: $table differs"
done
echo "make_tables: ok"
