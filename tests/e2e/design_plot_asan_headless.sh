#!/usr/bin/env bash
# The plot's paths under AddressSanitizer and LeakSanitizer: an SVG and a PNG plot of each
# supply, a plot beside the other formats and the verification's options, and a plot that can not
# be written. Each ends with its status and without any sanitizer report, leaks included (but
# fontconfig's own, tests/fixtures/plot_lsan.supp).
#
# Runs the binary given, and also QUILLDEN_ASAN_BINARY when set (e.g. build/asan/quillden from a
# debug build's tests). A binary not built with AddressSanitizer runs the same paths; its status
# and stderr are checked all the same.
set -uo pipefail
binary=$1
here=$(dirname "$0")
. "$here/common.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

binaries=("$binary")
if [ -n "${QUILLDEN_ASAN_BINARY:-}" ]; then
  [ -x "$QUILLDEN_ASAN_BINARY" ] || fail "QUILLDEN_ASAN_BINARY=$QUILLDEN_ASAN_BINARY is not an executable"
  [ "$QUILLDEN_ASAN_BINARY" -ef "$binary" ] || binaries+=("$QUILLDEN_ASAN_BINARY")
fi
export ASAN_OPTIONS=detect_leaks=1:exitcode=97
export LSAN_OPTIONS=suppressions=$(realpath "$here/../fixtures/plot_lsan.supp"):print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

dual=(--supply dual --f-low 60 --f-high 20000 --vin 1 --vout 10 --vcc 12 --load 10000)
single=(--supply single --f-low 100 --f-high 5000 --vin 0.5 --vout 4 --vcc 15 --load 2200
  --tolerance 5)
run() {  # what, expected status, file to check, design arguments...
  local what=$1 expected=$2 file=$3
  shift 3
  rm -f "$file"
  "$program" design "$@" > "$work/out" 2> "$work/err"
  local status=$?
  if grep -qE 'Sanitizer|runtime error' "$work/err"; then
    cat "$work/err" >&2
    fail "$program: $what: a sanitizer report (exit status $status)"
  fi
  expect_eq "$expected" "$status" "$program: $what: exit status"
}

for program in "${binaries[@]}"; do
  sanitized=no
  nm "$program" 2> /dev/null | grep -q ' __asan_init' && sanitized=yes
  ldd "$program" 2> /dev/null | grep -q 'libasan\.' && sanitized=yes
  run "dual, SVG" 0 "$work/dual.svg" "${dual[@]}" --plot "$work/dual.svg"
  expect_file_has "$work/dual.svg" "</svg>"
  [ ! -s "$work/err" ] || fail "$program: stderr of the SVG plot: $(cat "$work/err")"
  run "single, PNG" 0 "$work/single.png" "${single[@]}" --plot "$work/single.png"
  expect_eq "PNG" "$(head -c 4 "$work/single.png" | tail -c 3)" "$program: the PNG's signature"
  run "PNG beside JSON and the verification" 0 "$work/both.PNG" "${dual[@]}" --format json \
    --mc-runs 200 --plot "$work/both.PNG"
  expect_file_has "$work/out" '"schema"'
  run "a plot that can not be written" 7 "$work/none/plot.svg" "${dual[@]}" \
    --plot "$work/none/plot.svg"
  expect_file_has "$work/err" "--plot: can not write $work/none/plot.svg"
  echo "design_plot_asan_headless: $program (AddressSanitizer: $sanitized): clean"
done
echo "design_plot_asan_headless: ok"
