#!/usr/bin/env bash
# Every format of a design is written from the one record: the CSV against the JSON, field by
# field, for generated requests of both supplies, every tolerance and both capacitor rules, as
# single designs and as batches with and without the verification.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
python3 "$QUILLDEN_SOURCE_DIR/tests/tools/csv_json_agree.py" "$binary" || fail "CSV and JSON differ"
