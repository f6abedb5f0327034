#!/usr/bin/env bash
# The desktop entry started as a menu starts it, where the window can not open: without the
# window module the reason is shown in a terminal emulator (a stand-in that opens a tmux pane),
# and ENTER there starts the program in that terminal. A failure that is not the window's is
# passed on with its status and message, and no terminal opens.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
. "$(dirname "$0")/terminal_common.bash"
work=$(mktemp -d)
trap 'tmux_stop; rm -rf "$work"' EXIT
build=${QUILLDEN_BUILD_DIR:?}

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.log")"
entry=$work/prefix/share/applications/quillden.desktop
command=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$command" ] || fail "the desktop entry has no Exec line"
expect_eq false "$(sed -n 's/^Terminal=//p' "$entry")" "the entry runs without a terminal"
# An installation without the window module, as when SDL2 is not installed.
find "$work/prefix" -name quillden-window.so -delete

# The terminal emulator a menu's command finds on its PATH: -e COMMAND ARGS... runs in a tmux
# pane of 80 x 25, and its arguments are kept.
mkdir "$work/bin"
TMUX_RUNS=1
TMUX_SOCKET="quillden-term-$$-$TMUX_RUNS"
cat > "$work/bin/x-terminal-emulator" << EOF
#!/bin/sh
[ "\$1" = -e ] || exit 2
shift
printf '%s\n' "\$@" > '$work/terminal-arguments'
exec tmux -u -L '$TMUX_SOCKET' -f /dev/null new-session -d -x 80 -y 25 "\$@"
EOF
chmod +x "$work/bin/x-terminal-emulator"

# Started with the menu's environment: a display, no terminal.
(cd / && env PATH="$work/bin:$PATH" DISPLAY=:99 $command < /dev/null > "$work/out" 2> "$work/err")
expect_eq 0 $? "the launcher once the terminal is open"
[ -s "$work/terminal-arguments" ] || fail "no terminal was opened; stderr: $(cat "$work/err")"
wait_for_pane "quillden: this installation has no window device (quillden-window.so)"
wait_for_pane "Press ENTER to start quillden in this terminal."
keys Enter
wait_for_pane "CAPACITOR-COUPLED NONINVERTING OP-AMP"
keys Enter
wait_for_pane "(3) Quit this program."
keys 3 Enter
wait_for "! tmux_ has-session 2> /dev/null" 10 || fail "the program in the terminal did not end"

# With the tables gone the program fails before any window: its message and status come back,
# and no terminal opens.
rm "$work/terminal-arguments"
rm -r "$work/prefix/share/quillden"
(cd / && env PATH="$work/bin:$PATH" DISPLAY=:99 $command < /dev/null > "$work/out" 2> "$work/err")
expect_eq 6 $? "the launcher's status without the tables"
expect_file_has "$work/err" "no data directory for the standard-value tables"
[ ! -e "$work/terminal-arguments" ] || fail "a terminal was opened for a failure not the window's"
echo "desktop_entry_tmux: ok"
