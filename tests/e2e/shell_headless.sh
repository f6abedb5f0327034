#!/usr/bin/env bash
# The headless device end to end: title, menu and quit; dumps, exit statuses, usage errors.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '\n3\n' > "$work/keys"
"$binary" --headless --keys "$work/keys" --dump "$work/dump"
expect_eq 0 $? "exit status after quitting"
for name in 001 002 end; do
  for ext in txt attr png; do [ -s "$work/dump/$name.$ext" ] || fail "missing $name.$ext"; done
done
[ ! -e "$work/dump/003.txt" ] || fail "a third wait was dumped"
expect_eq 25 "$(wc -l < "$work/dump/001.txt")" "rows of the title dump"
export LC_ALL=C.UTF-8
while IFS= read -r line; do
  [ "${#line}" -eq 80 ] || fail "a title row has ${#line} characters: [$line]"
done < "$work/dump/001.txt"
expect_eq "                         VELKAN" "$(sed -n 1p "$work/dump/001.txt" | sed 's/ *$//')" "title band"
expect_file_has "$work/dump/001.txt" "                            Press <ENTER> to continue."
expect_file_has "$work/dump/002.txt" "╔══════"
expect_file_has "$work/dump/002.txt" "║              MAIN MENU"
expect_file_has "$work/dump/002.txt" "(3) Quit this program."
expect_eq "f1 f1 f1" "$(sed -n 25p "$work/dump/002.attr" | cut -c1-8)" "menu footer colours"
expect_eq "e9 " "$(sed -n 5p "$work/dump/002.attr" | cut -c58-60)" "menu frame colours"
# The PNG of a text screen is 640 x 400.
expect_eq "00000280 00000190" "$(od -An -tx1 -j16 -N8 "$work/dump/001.png" | tr -d ' \n' | sed 's/\(........\)\(........\)/\1 \2/')" "PNG size"

# The keys run out while the program waits: status 3.
printf '\n' > "$work/short"
"$binary" --headless --keys "$work/short"
expect_eq 3 $? "exit status when the keys run out"

# Ctrl+C at the menu: *Break* and status 130.
printf '\n{CtrlC}' > "$work/break"
"$binary" --headless --keys "$work/break" --dump "$work/break-dump"
expect_eq 130 $? "exit status after Ctrl+C"
expect_file_has "$work/break-dump/end.txt" "*Break*"

# Usage.
"$binary" --help > "$work/help"; expect_eq 0 $? "--help"
expect_file_has "$work/help" "--headless --keys FILE"
"$binary" --version | grep -q '^quillden [0-9]' || fail "--version"
"$binary" --bogus 2> "$work/err"; expect_eq 2 $? "unknown option"
expect_file_has "$work/err" "unknown option '--bogus'"
"$binary" --headless 2>/dev/null; expect_eq 2 $? "--headless without keys"
printf '{Nope}' > "$work/badkeys"
"$binary" --headless --keys "$work/badkeys" 2> "$work/err"; expect_eq 2 $? "unknown key name"
expect_file_has "$work/err" "{Nope}"
"$binary" --headless --keys "$work/missing" 2>/dev/null; expect_eq 2 $? "missing key file"
"$binary" < /dev/null > "$work/out" 2> "$work/err"; expect_eq 5 $? "no terminal"
expect_file_has "$work/err" "terminal"
echo "shell_headless: ok"
