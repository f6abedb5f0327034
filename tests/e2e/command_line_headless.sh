#!/usr/bin/env bash
# The program's command line end to end: values joined by '=', the usage line, the help's width,
# the version, and the status and single message of a front end that can not run here.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

printf '\n3\n' > "$work/keys"
"$binary" --headless --keys="$work/keys" --dump="$work/dump"
expect_eq 0 $? "a session given --keys=FILE --dump=DIR"
[ -s "$work/dump/end.txt" ] || fail "--dump=DIR wrote no end.txt"

# A usage error: the fault, then where the help is; nothing on stdout.
"$binary" --headless --keys="$work/keys" --bogus > "$work/out" 2> "$work/err"
expect_eq 2 $? "status of an unknown option"
expect_eq "quillden: unknown option '--bogus'
Try 'quillden --help'." "$(cat "$work/err")" "usage error text"
[ ! -s "$work/out" ] || fail "a usage error wrote to stdout"
"$binary" --headless --keys 2> "$work/err"
expect_eq 2 $? "status of a missing value"
expect_eq "quillden: option '--keys' needs a value" "$(head -1 "$work/err")" "missing value"

# An option given twice is refused as the design command refuses one: status 2, the fault, and
# nothing done (no dump directory made, no session run).
given_twice() {  # option, the arguments
  local option=$1
  shift
  "$binary" "$@" > "$work/out" 2> "$work/err"
  expect_eq 2 $? "status with $option given twice"
  expect_eq "quillden: $option is given twice
Try 'quillden --help'." "$(cat "$work/err")" "$option given twice"
  [ ! -s "$work/out" ] || fail "$option given twice wrote to stdout"
}
given_twice --keys --headless --keys "$work/keys" --keys="$work/keys"
given_twice --dump --headless --keys "$work/keys" --dump "$work/twice1" --dump "$work/twice2"
[ ! -e "$work/twice1" ] && [ ! -e "$work/twice2" ] || fail "a dump directory made for --dump twice"
given_twice --data-dir --data-dir "$QUILLDEN_BUILD_DIR/data" --data-dir="$QUILLDEN_BUILD_DIR/data" \
  --headless --keys "$work/keys"
given_twice --data-dir design --data-dir "$QUILLDEN_BUILD_DIR/data" --supply dual \
  --data-dir "$QUILLDEN_BUILD_DIR/data"
"$binary" design --supply dual --supply single 2> "$work/err"
expect_eq 2 $? "status of the design command with --supply twice"
expect_eq "quillden design: --supply is given twice" "$(head -1 "$work/err")" "design's option twice"

"$binary" --help > "$work/help"
expect_eq 0 $? "--help"
awk 'length($0) > 80 { print "FAIL: help line of " length($0) " columns: " $0; bad = 1 }
     END { exit bad }' "$work/help" || exit 1
for text in "--window" "--headless" "--keys FILE" "--dump DIR" "--data-dir DIR" "-h, --help" \
  "-V, --version" "quillden design" "Exit status:" "  130  " "man quillden"; do
  expect_file_has "$work/help" "$text"
done
"$binary" -h | cmp -s - "$work/help" || fail "-h differs from --help"

version=$(sed -n 's/^project(quillden VERSION \([0-9.]*\).*/\1/p' "$QUILLDEN_SOURCE_DIR/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
"$binary" -V > "$work/version"
expect_eq 0 $? "-V"
expect_eq "quillden $version" "$(head -1 "$work/version")" "version line"
expect_file_has "$work/version" "MIT License"

# A front end that can not run here: status 5 and the program's one line, nothing before it.
only_line() {  # what, expected start of the one line on stderr
  expect_eq 1 "$(wc -l < "$work/err")" "$1: lines on stderr [$(cat "$work/err")]"
  case $(cat "$work/err") in "$2"*) ;; *) fail "$1: stderr is [$(cat "$work/err")]" ;; esac
}
"$binary" < /dev/null > /dev/null 2> "$work/err"
expect_eq 5 $? "status without a terminal"
only_line "no terminal" "quillden: standard input and output must be a terminal"

env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "$binary" --window \
  2> "$work/err"
expect_eq 5 $? "status of --window without a display"
only_line "no display" "quillden: can not open a window: no display"

# An X display named but not there: SDL's Wayland driver must not be tried (it made libwayland
# print a line about XDG_RUNTIME_DIR first).
env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER DISPLAY=:7913 "$binary" --window \
  2> "$work/err"
expect_eq 5 $? "status of --window with an X display that is not there"
only_line "absent display" "quillden: can not open a window"
expect_file_has "$work/err" "DISPLAY=:7913"

# A program without its window module (a copy of the binary alone).
mkdir -p "$work/alone/bin"
cp "$binary" "$work/alone/bin/quillden"
DISPLAY=:7913 "$work/alone/bin/quillden" --data-dir "${QUILLDEN_BUILD_DIR:?}/data" --window \
  2> "$work/err"
expect_eq 5 $? "status of --window without the module"
only_line "no module" "quillden: this installation has no window device"
echo "command_line_headless: ok"
