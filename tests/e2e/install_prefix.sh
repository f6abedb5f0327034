#!/usr/bin/env bash
# cmake --install into a temporary prefix: every file in its place (the manual and the changelog
# compressed, the copyright file with the licences, the desktop entry with its launcher and icon,
# the shell completions), and the installed program, moved elsewhere with its prefix, still finds
# its tables and its window module.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=${QUILLDEN_BUILD_DIR:?}

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.log")"
# The whole tree moves: nothing may depend on the prefix it was installed with.
mv "$work/prefix" "$work/moved"
root=$work/moved
module=$(cd "$root" && find . -name quillden-window.so)
plot=$(cd "$root" && find . -name quillden-plot.so)
for file in bin/quillden share/quillden/1RESARY.DAT share/quillden/5RESARY.DAT \
  share/quillden/10RESARY.DAT share/quillden/CAPTRARY.DAT share/man/man1/quillden.1.gz \
  share/doc/quillden/copyright share/doc/quillden/changelog.gz share/doc/quillden/README.md \
  share/applications/quillden.desktop libexec/quillden/quillden-desktop \
  share/icons/hicolor/scalable/apps/quillden.svg share/bash-completion/completions/quillden \
  share/zsh/vendor-completions/_quillden; do
  [ -s "$root/$file" ] || fail "the install has no $file: $(cd "$root" && find . -type f)"
done
[ -x "$root/libexec/quillden/quillden-desktop" ] || fail "the desktop entry's launcher can not run"
cmp -s "$root/share/doc/quillden/copyright" "$QUILLDEN_SOURCE_DIR/dist/copyright" ||
  fail "the installed copyright file is not dist/copyright"
expect_file_has "$root/share/doc/quillden/copyright" \
  "$(sed -n 's/^\(Permission is hereby granted.*\)$/\1/p' "$QUILLDEN_SOURCE_DIR/LICENSE")"
zcat "$root/share/man/man1/quillden.1.gz" | cmp -s - "$build/quillden.1" ||
  fail "the installed manual is not the built one"
case $module in ./lib*/quillden/quillden-window.so) ;; *) fail "window module at [$module]" ;; esac
case $plot in ./lib*/quillden/quillden-plot.so) ;; *) fail "plot module at [$plot]" ;; esac
# The entry names the launcher where it was installed, and the icon by its name.
expect_file_has "$root/share/applications/quillden.desktop" \
  "Exec=$work/prefix/libexec/quillden/quillden-desktop"
expect_file_has "$root/share/applications/quillden.desktop" "Icon=quillden"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$root/share/applications/quillden.desktop" || fail "desktop entry"
fi

# The traced dual design, headless, from another directory: the same screens as the build's.
printf '%s\n' "" 1 60 20000 1 10 12 10000 "" "" 3 > "$work/keys"
cd "$work"
"$binary" --headless --keys "$work/keys" --dump "$work/built"
expect_eq 0 $? "the built program's session"
"$root/bin/quillden" --headless --keys "$work/keys" --dump "$work/installed"
expect_eq 0 $? "the installed program's session"
diff -r "$work/built" "$work/installed" > /dev/null || fail "the installed program's screens differ"
grep -q "R1        22.6 KΩ" "$work/installed"/*.txt || fail "no result panel in the installed session"

# The design command from there gives the build's answer.
request=(design --supply dual --f-low 60 --f-high 20k --vin 1 --vout 10 --vcc 12 --load 10k)
"$binary" "${request[@]}" --format json > "$work/built.json"
expect_eq 0 $? "the built program's design"
"$root/bin/quillden" "${request[@]}" --format json > "$work/installed.json"
expect_eq 0 $? "the installed program's design"
cmp -s "$work/built.json" "$work/installed.json" || fail "the installed program's design differs"
expect_file_has "$work/installed.json" '"r1Std":22600'

# Its tables are the installed ones: without one, the same session reports it missing.
rm "$root/share/quillden/CAPTRARY.DAT"
"$root/bin/quillden" --headless --keys "$work/keys" --dump "$work/broken" 2> /dev/null
grep -qF "Can not read the standard-value table" "$work/broken"/*.txt ||
  fail "the installed program ran without its capacitor table"

# Its window module is the installed one: without a display it gets as far as asking for one.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$root/bin/quillden" --window 2> "$work/err"
expect_eq 5 $? "--window without a display"
expect_file_has "$work/err" "no display"
echo "install_prefix: ok"
