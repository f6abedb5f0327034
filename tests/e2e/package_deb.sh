#!/usr/bin/env bash
# cpack -G DEB: the package's name, version and dependencies (SDL2 and cairo only recommended,
# since the program runs without its window and plot modules), its files, and the program unpacked from it at work.
set -uo pipefail
binary=$1
. "$(dirname "$0")/common.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=${QUILLDEN_BUILD_DIR:?}
command -v dpkg-deb > /dev/null || fail "dpkg-deb is not installed (scripts/setup installs dpkg-dev)"

(cd "$build" && cpack -G DEB -B "$work/out") > "$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
version=$(sed -n 's/^project(quillden VERSION \([0-9.]*\).*/\1/p' "$QUILLDEN_SOURCE_DIR/CMakeLists.txt")
deb=$(ls "$work/out"/*.deb)
expect_eq "$work/out/quillden_${version}_$(dpkg --print-architecture).deb" "$deb" "package file"
expect_eq quillden "$(dpkg-deb -f "$deb" Package)" "Package"
expect_eq "$version" "$(dpkg-deb -f "$deb" Version)" "Version"
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
case ", $depends," in *", libc6 (>= "*) ;; *) fail "Depends lacks libc6: [$depends]" ;; esac
case $depends in *sdl2* | *libx11* | *cairo*) fail "Depends names a module's libraries: [$depends]" ;; esac
case $recommends in *"libsdl2-2.0-0 (>= "*) ;; *) fail "Recommends lacks SDL2: [$recommends]" ;; esac
case $recommends in *"libcairo2 (>= "*) ;; *) fail "Recommends lacks cairo: [$recommends]" ;; esac
# Every library the program links directly is a dependency: the package that owns it is there.
for soname in $(readelf -d "$binary" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  path=$(ldd "$binary" | awk -v name="$soname" '$1 == name { print $3 }')
  package=
  for candidate in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr$path"; do
    package=$(dpkg -S "$candidate" 2> /dev/null | head -n1 | cut -d: -f1)
    [ -n "$package" ] && break
  done
  [ -n "$package" ] || fail "no Debian package owns $soname ($path)"
  case ", $depends," in *", $package "* | *", $package,"*) ;;
    *) fail "Depends lacks $package (for $soname): [$depends]" ;; esac
done

dpkg-deb -c "$deb" | awk '{ print $6 }' > "$work/contents"
for file in ./usr/bin/quillden ./usr/lib/quillden/quillden-window.so \
  ./usr/lib/quillden/quillden-plot.so \
  ./usr/share/quillden/1RESARY.DAT ./usr/share/quillden/5RESARY.DAT \
  ./usr/share/quillden/10RESARY.DAT ./usr/share/quillden/CAPTRARY.DAT \
  ./usr/share/man/man1/quillden.1 ./usr/share/doc/quillden/copyright \
  ./usr/share/applications/quillden.desktop; do
  grep -qxF "$file" "$work/contents" || fail "the package lacks $file: $(cat "$work/contents")"
done

# Unpacked anywhere, the program runs the traced dual design from its own tables.
dpkg-deb -x "$deb" "$work/root"
printf '%s\n' "" 1 60 20000 1 10 12 10000 "" "" 3 > "$work/keys"
"$work/root/usr/bin/quillden" --headless --keys "$work/keys" --dump "$work/dump"
expect_eq 0 $? "the packaged program's session"
grep -q "R1        22.6 KΩ" "$work/dump"/*.txt || fail "no result panel from the packaged program"
"$work/root/usr/bin/quillden" --version | head -n1 | grep -qxF "quillden $version" ||
  fail "the packaged program's version"
echo "package_deb: ok"
