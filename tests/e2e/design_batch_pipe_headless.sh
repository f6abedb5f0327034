#!/usr/bin/env bash
# The design batch as a co-process: a line written to its standard input (a pipe) gives its
# record on its standard output (a pipe) before the next line is written, and the batch ends
# when its input does.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"

coproc batch { "$binary" design --batch - --format csv 2>&1; }
# bash unsets batch_PID once the co-process has ended, which may be before the wait below.
to=${batch[1]} from=${batch[0]} pid=$batch_PID
printf 'supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\ndual,60,20000,1,10,12,10000\n' >&"$to"
read -t 10 -r header <&"$from" || fail "no header line while the batch waits for input"
expect_eq "line,supply," "${header:0:12}" "the header"
read -t 10 -r record <&"$from" || fail "no record for line 2 while the batch waits for input"
expect_eq "2,dual,10,1,60,10000," "${record:0:21}" "the record of line 2"
printf 'single,30,20000,1,10,12,4k7\n' >&"$to"
read -t 10 -r record <&"$from" || fail "no record for line 3"
expect_eq "3,single,10,1,60,4700," "${record:0:22}" "the record of line 3"
ends_with() {  # text suffix what
  [ "${1%"$2"}" != "$1" ] || fail "$3: [$1] does not end in [$2]"
}
ends_with "$record" ",\"fLow: below 60, stored as 60 (the form's default)\"," "the note of line 3"
printf 'dual,60,20000,1,10,12,10kHz\n' >&"$to"
read -t 10 -r record <&"$from" || fail "no record for line 4"
ends_with "$record" ",\"loadOhms: '10kHz' is in hertz, where this value is in ohms (Ω or ohm)\"" \
  "the refusal of line 4"
exec {to}>&-
wait "$pid"
expect_eq 4 $? "exit status once the input ends"
echo ok
