#!/usr/bin/env bash
# Sixel graphics in xterm as a VT340 (whose device attributes include 4) under Xvfb: the traced
# dual-supply request's result screen is an image at the screen's place, pixel for pixel with
# 8 x 16 cells, its last row (on the terminal's last row) in cells; back at the menu no pixel of
# it is left. The same under a locale that is not UTF-8 (LC_ALL=C), where the cells are ASCII
# but the image is the same.
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/common.bash"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
xvfb=
xterm=
cleanup() {
  [ -z "$xterm" ] || kill "$xterm" 2>/dev/null
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 90 250); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 800x600x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
  xvfb=$!
  if wait_for "[ -e /tmp/.X11-unix/X$n ] || ! kill -0 $xvfb 2>/dev/null" 10 && kill -0 $xvfb 2>/dev/null; then
    export DISPLAY=":$n"
    break
  fi
  xvfb=
done
[ -n "$xvfb" ] || fail "no X server"


shot() { import -window root "$work/shot.png"; }
# The colours of a rectangle of the last shot, one "r g b" per pixel.
pixels() {  # x y width height
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -depth 8 txt:- | tail -n +2 |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}
# How many pixels of the rectangle are in a colour class: white, blue (the image's 0 0 AB),
# yellow, black, other.
count() {  # class x y width height
  pixels "$2" "$3" "$4" "$5" | awk -v class="$1" '{
    r = $1; g = $2; b = $3
    if (r == 255 && g == 255 && b == 255) c = "white"
    else if (r < 20 && g < 20 && b > 150 && b < 190) c = "blue"
    else if (r > 200 && g > 200 && b < 120) c = "yellow"
    else if (r < 20 && g < 20 && b < 20) c = "black"
    else c = "other"
    n += (c == class)
  } END { print n + 0 }'
}
# Waits up to $2 seconds for the condition $1 on a fresh shot.
wait_for_shot() {
  local tries=$(( ${2:-15} * 4 ))
  while ((tries-- > 0)); do
    shot && eval "$1" && return 0
    sleep 0.25
  done
  return 1
}
type_keys() { xdotool type --delay 20 "$1"; }
enter() { xdotool key Return; }

# One session from the title to quitting, the program under the locale $1.
session() {
  local locale=$1
  rm -f "$work/before" "$work/after" "$work/status"
  # A font of 8 x 16 cells, so that cells and pixels agree: 80 x 30 cells are 640 x 480.
  font='-xos4-terminus-medium-r-normal--16-160-72-72-c-80-iso10646-1'
  xterm -ti vt340 -b 0 -bw 0 -geometry 80x30+0+0 -fn "$font" -e sh -c \
    "cd '$work'; stty -g > before; env LC_ALL=$locale '$binary'; echo \$? > status; stty -g > after" \
    2> "$work/xterm.log" &
  xterm=$!

  # The title: its header band (row 1 of the screen, row 3 of the terminal) is blue, in cells.
  wait_for_shot '[ "$(count white 0 32 640 16)" -lt 100 ]' ||
    fail "the title never showed: $(cat "$work/xterm.log")"
  xdotool mousemove 320 240  # the pointer gives the keyboard to xterm (no window manager)
  enter
  sleep 0.5
  type_keys 1; enter
  for line in 60 20000 1 10 12 10000; do sleep 0.3; type_keys "$line"; enter; done
  sleep 0.3
  enter

  # The result screen: the frame, the box (1, 17)-(638, 463), white all round on the blue field
  # (which the text screens, in cells, do not have on the terminal's rows 1, 2 and 28 to 30).
  wait_for_shot '[ "$(count blue 320 30 1 1)" -eq 1 ] && [ "$(count blue 600 440 1 1)" -eq 1 ]' ||
    fail "no result screen (LC_ALL=$locale)"
  expect_eq 638 "$(count white 1 17 638 1)" "white pixels of the frame's top"
  expect_eq 638 "$(count white 1 463 638 1)" "white pixels of the frame's bottom"
  expect_eq 447 "$(count white 1 17 1 447)" "white pixels of the frame's left side"
  expect_eq 447 "$(count white 638 17 1 447)" "white pixels of the frame's right side"
  expect_eq 0 "$(count white 2 18 636 1)" "white pixels just inside the frame's top"
  expect_eq 0 "$(count white 0 18 1 445)" "white pixels left of the frame"
  # The wire from R1's node to pin 3 along y = 115, and the value panel's left side at x = 8.
  expect_eq 111 "$(count white 190 115 111 1)" "white pixels of the wire at y = 115"
  expect_eq 169 "$(count white 8 281 1 169)" "white pixels of the panel's left side"
  expect_eq 1 "$(count black 120 445 1 1)" "the panel's inside at (120, 445)"
  # Texts of the image in yellow: the header on row 1, R1's label on row 19.
  [ "$(count yellow 136 0 376 16)" -gt 100 ] || fail "no yellow header on row 1"
  [ "$(count yellow 16 288 16 16)" -gt 10 ] || fail "no yellow R1 label on row 19"
  # Row 30, in cells: the prompt's text on black.
  [ "$(count yellow 152 464 296 16)" -gt 100 ] || fail "no prompt on row 30"
  expect_eq 16 "$(count black 600 464 1 16)" "row 30 beside the prompt"

  # Back at the menu: the text screen in cells on rows 3 to 27, the terminal's own background
  # above and below it, not a pixel of the image left.
  enter
  menu='[ "$(count white 0 0 640 32)" -eq 20480 ] && [ "$(count white 0 432 640 48)" -eq 30720 ]'
  wait_for_shot "$menu" ||
    fail "the image stayed: $(count white 0 0 640 32) white of 20480 above the menu, $(count white 0 432 640 48) of 30720 below"
  [ "$(count blue 0 32 640 400)" -eq 0 ] || fail "pixels of the image on the menu"

  type_keys 3; enter
  wait_for "[ -s '$work/status' ] && [ -s '$work/after' ]" 10 || fail "the program did not end"
  expect_eq 0 "$(cat "$work/status")" "exit status (LC_ALL=$locale)"
  expect_eq "$(cat "$work/before")" "$(cat "$work/after")" "stty -g after the program"
  wait_for "! kill -0 $xterm 2>/dev/null" 10 || fail "xterm did not end"
  xterm=
}

session C.UTF-8
session C
echo "terminal_sixel_xterm: ok"
