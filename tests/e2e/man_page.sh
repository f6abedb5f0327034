#!/usr/bin/env bash
# The manual quillden(1): lint-clean for groff and mandoc, the version of the build, and every
# option and exit status the help texts list (the program's and the design command's) described
# in it.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
page=${QUILLDEN_BUILD_DIR:?}/quillden.1
[ -s "$page" ] || fail "no built manual at $page"

command -v groff > /dev/null || fail "groff is not installed (scripts/setup installs it)"
groff -ww -z -mdoc "$page" > "$work/groff" 2>&1
[ ! -s "$work/groff" ] || fail "groff: $(cat "$work/groff")"
if command -v mandoc > /dev/null; then
  mandoc -T lint -W warning "$page" > "$work/mandoc" 2>&1
  [ ! -s "$work/mandoc" ] || fail "mandoc: $(cat "$work/mandoc")"
fi
MANWIDTH=80 man -l "$page" > "$work/rendered" 2> "$work/man.err"
[ ! -s "$work/man.err" ] || fail "man -l: $(cat "$work/man.err")"
[ -s "$work/rendered" ] || fail "man -l rendered nothing"

version=$(sed -n 's/^project(quillden VERSION \([0-9.]*\).*/\1/p' "$QUILLDEN_SOURCE_DIR/CMakeLists.txt")
expect_eq ".Os quillden $version" "$(grep '^\.Os' "$page")" "the manual's version"

# Every long option of the help texts is a .Fl in the manual; every exit status an item.
options_of() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }
"$binary" --help > "$work/help"
options_of < "$work/help" > "$work/options"
"$binary" design --help > "$work/design-help" || fail "quillden design --help"
options_of < "$work/design-help" >> "$work/options"
while read -r option; do
  grep -qE "^\.(Op |It |)Fl ${option#-}( |$)|Fl ${option#-}( |$)" "$page" ||
    fail "the manual lacks $option"
done < <(sort -u "$work/options")
for status in $(sed -n '/^Exit status:/,/^$/p' "$work/help" | awk '$1 ~ /^[0-9]+$/ { print $1 }'); do
  grep -qxF ".It $status" "$page" || fail "the manual lacks exit status $status"
done
echo "man_page: ok"
