#!/usr/bin/env bash
# The entry form end to end on the headless device: a dual and a single pass, each walked through
# at least one rejection per field to a complete form, then quit.
#
# After each complete form the key file types "1", "1", "M": when the pass goes on to a screen
# that waits for ENTER (the result panel), the first "1" answers it and the next starts a pass that
# M leaves at once; when the pass comes straight back to the menu, "1" starts a pass, "1" is its
# lowest frequency and M leaves at the highest. Either way the menu is next.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
export LC_ALL=C.UTF-8
keys="${QUILLDEN_SOURCE_DIR:-$(dirname "$0")/../..}/tests/fixtures/entry_walk.keys"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$binary" --headless --keys "$keys" --dump "$work/dump"
expect_eq 0 $? "exit status after the walk"

# The dumps (in order) whose screen holds every one of the given texts.
dumps_with() {
  local file text ok
  for file in "$work"/dump/[0-9]*.txt; do
    ok=1
    for text in "$@"; do grep -qF -- "$text" "$file" || { ok=0; break; }; done
    ((ok)) && echo "$file"
  done
}
# Exactly one dump holds all the texts; prints it.
the_dump_with() {
  local found
  found=$(dumps_with "$@")
  [ -n "$found" ] || fail "no dump shows: $*"
  [ "$(wc -l <<<"$found")" -eq 1 ] || fail "more than one dump shows: $* ($found)"
  echo "$found"
}
row() { sed -n "$2p" "$1" | sed 's/ *$//'; }
attr_cells() { sed -n "$2p" "${1%.txt}.attr" | cut -c$(( ($3 - 1) * 3 + 1 ))-$(( $4 * 3 )); }

# Dual pass: every field's rejection, with its prompt.
for message in \
  " Frequency must be positive." \
  " Must be greater then or equal to lowest expected frequency." \
  " Input can not be greater then 42 volts pk-pk." \
  " Use a voltage follower if you want a gain of 1." \
  " Output must be greater than input; gain can not be below 1." \
  " Highest expected frequency limits output to 17.5 volts pk-pk" \
  " Supply voltage can not be less then 6 volts." \
  " The load can't be 0." \
  " That number is too large."; do
  the_dump_with "DUAL SUPPLY" "$message" " Press <ENTER> to try" >/dev/null
done
the_dump_with "DUAL SUPPLY" "Redo from start" >/dev/null

# The complete dual form, as it waits for the tolerance.
form=$(the_dump_with "DUAL SUPPLY" " Resistor tolerance (1, 5, or 10)=")
expect_eq "                 VELKAN - CAPACITOR-COUPLED NONINVERTING OP-AMP" "$(row "$form" 1)" "header"
expect_eq "        Lowest expected frequency of input signal (in hertz)=  60" "$(row "$form" 5)" "lowest"
# The highest frequency was first typed as 1,000: the line reading refused it below the field and
# read 2000000 at column 1 of the next row, which the input rows then partly covered.
expect_eq "        Highest expected frequency of input signal(in hertz)= 1,000" "$(row "$form" 8)" "highest"
expect_eq "Redo fr Maximum magnitude of input signal (pk-pk volts)=   1" "$(row "$form" 10)" "input"
expect_eq "2000000" "$(row "$form" 11)" "highest as accepted"
expect_eq "        Desired magnitude of output signal (pk-pk volts)=  10" "$(row "$form" 12)" "output"
expect_eq "        Maximum possible is 17.5 volts pk-pk." "$(row "$form" 13)" "limit"
expect_eq "        Vcc (positive supply rail in volts)=  12" "$(row "$form" 15)" "supply"
expect_eq "        Select from 6 to 22 volts." "$(row "$form" 16)" "supply minimum"
expect_eq "        -Vee assummed to be same value but opposite polarity." "$(row "$form" 17)" "note"
expect_eq "        The load (in ohms)=  10000" "$(row "$form" 19)" "load"
expect_eq "        On <ENTER> computer defualts to 1%." "$(row "$form" 22)" "tolerance note"
expect_eq "       Provide the required parameters then <ENTER>;     <M> for MAIN MENU" "$(row "$form" 25)" "bottom line"
expect_eq "03 07 07 f1 f1 " "$(attr_cells "$form" 5 7 8)$(attr_cells "$form" 5 62 64)" "lowest row colours"
expect_eq "f1 f1 f1 f1 07 " "$(attr_cells "$form" 21 43 47)" "tolerance field colours"
expect_eq "f1 " "$(attr_cells "$form" 24 1 1)" "band brought in by the scroll"

# Single pass.
for message in \
  " That frequency is inpractical for this design." \
  " The input signal must be a positive value." \
  " Use a voltage follower if you want a gain of 1." \
  " Highest expected frequency limits output to 21 volts pk-pk" \
  " Supply voltage can not be less then 22 volts." \
  " The load must be a positive value."; do
  the_dump_with "SINGLE SUPPLY" "$message" " Press <ENTER> to try" >/dev/null
done
form=$(the_dump_with "SINGLE SUPPLY" " Resistor tolerance (1, 5, or 10)=")
expect_eq "                          SINGLE SUPPLY" "$(row "$form" 3 | sed 's/^       //')" "heading"
expect_eq "        Highest expected frequency of input signal(in hertz)= 500000" "$(row "$form" 8)" "highest"
expect_eq "        Maximum possible is 21 volts pk-pk." "$(row "$form" 13)" "halved limit"
expect_eq "        Select from 22 to 22 volts." "$(row "$form" 16)" "supply minimum"
expect_eq "        Reference voltage will be Vcc/2." "$(row "$form" 17)" "note"
expect_eq "        The load (in ohms)=  47" "$(row "$form" 19)" "load"

# Each complete form was followed by a pass left with M: five menus in all, then the quit.
expect_eq 5 "$(dumps_with "(3) Quit this program." | wc -l)" "menus"
grep -qF "Selection is" "$work/dump/end.txt" && fail "the menu still shows at the end"
echo "entry_walk_headless: ok"
