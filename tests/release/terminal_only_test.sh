#!/bin/sh
# `make check` as on a machine with only its packages: the Debian packages it installs
# (CHECK_PACKAGES), make, and the minimal system that every Debian has (its essential and
# required packages), with all they depend on. The PATH holds their programs alone and
# pkg-config their .pc files alone; a tool-chain file hides the CMake files of SDL2, X11
# and libpng besides (without_window_libraries.cmake). Its build, without the window and
# the sound, then passes its tests, whole games in the test terminal among them; its
# program links none of SDL, X11 or libpng, -w says that this build has no window, with
# status 2, and `make install` of the terminal game installs the program, its manual page
# and the documents alone.
# Usage: terminal_only_test.sh SOURCE_DIR WORK_DIR (WORK_DIR is emptied first)
set -u
source=$1 work=$2
rm -rf "$work"
mkdir -p "$work/bin" "$work/pkgconfig"
. "$(dirname "$0")/checks.sh"

# The machine: the packages and everything they need, as installed here.
packages=$(env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s --no-print-directory -C "$source" \
  --eval='print-check-packages: ; @echo $(CHECK_PACKAGES)' print-check-packages)
base=$(dpkg-query -W -f '${Package} ${Essential} ${Priority} ${db:Status-Status}\n' |
  awk '$4 == "installed" && ($2 == "yes" || $3 == "required") { print $1 }')
# shellcheck disable=SC2086 # lists of package names
apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
  --no-replaces --no-enhances $packages make $base 2>/dev/null | grep -v '^[ <]' | sort -u >"$work/packages"
for package in $(cat "$work/packages"); do
  dpkg -L "$package" 2>/dev/null
done | sort -u >"$work/files"
grep -E '^(/usr)?/s?bin/[^/]+$' "$work/files" | while read -r file; do
  [ -x "$file" ] && [ ! -d "$file" ] && ln -sf "$file" "$work/bin/"
done
# And the names the alternatives give their programs (awk for mawk, c++ for g++).
find /usr/bin /usr/sbin -maxdepth 1 -type l | while read -r link; do
  grep -qxF "$(readlink -f "$link")" "$work/files" && ln -sf "$link" "$work/bin/"
done
grep -E '^/usr/(lib/[^/]+|share)/pkgconfig/[^/]+\.pc$' "$work/files" | while read -r file; do
  ln -sf "$file" "$work/pkgconfig/"
done
echo "== $(wc -l <"$work/packages") packages, $(ls "$work/bin" | wc -l) programs, $(ls "$work/pkgconfig" | wc -l) pkg-config files"

# The environment of that machine; the tests' own home and folders as the suite gave them.
apart() {
  env -i PATH="$work/bin" PKG_CONFIG_LIBDIR="$work/pkgconfig" HOME="$HOME" \
    XDG_CONFIG_HOME="${XDG_CONFIG_HOME:-$HOME/.config}" XDG_CACHE_HOME="${XDG_CACHE_HOME:-$HOME/.cache}" \
    XDG_DATA_HOME="${XDG_DATA_HOME:-$HOME/.local/share}" XDG_STATE_HOME="${XDG_STATE_HOME:-$HOME/.local/state}" \
    "$@"
}
# What the whole suite uses is not there.
for tool in chromium node npm emcc clang++-14 Xvfb xdotool sdl2-config groff lintian; do
  apart sh -c "command -v $tool" >/dev/null && fail "$tool is on the PATH of the check's machine"
done
for module in sdl2 x11 libpng; do
  apart pkg-config --exists "$module" && fail "pkg-config finds $module on the check's machine"
done

check=$work/check
toolchain=$(cd "$(dirname "$0")" && pwd)/without_window_libraries.cmake
apart make -C "$source" --no-print-directory check CHECK_DIR="$check" \
  "CHECK_FLAGS=-DCMAKE_TOOLCHAIN_FILE=$toolchain" >"$work/check.log" 2>&1 ||
  { tail -n 60 "$work/check.log"; fail "make check on a machine with its packages alone"; }
grep -q 'GOOIBAK_WINDOW: OFF' "$work/check.log" || fail "the configure does not say that the window is off"
grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' "$work/check.log" ||
  fail "make check: $(grep -E 'tests passed' "$work/check.log")"
# Whole games in the test terminal among them.
(cd "$check" && ctest -N -R '^Games\.' | grep -q 'Total Tests: [1-9]') || fail "make check plays no whole game"

game=$check/gooibak
libraries=$(ldd "$game")
echo "$libraries" | grep -Ei 'sdl|x11|xcb|png|wayland|pulse|asound' && fail "the terminal game links those libraries"
[ -e "$check/gooibak-sdl.so" ] && fail "a build without the window and the sound has an SDL module"

# With a display there, as a desktop's entry would start it.
out=$(cd / && DISPLAY=:0 "$game" -w </dev/null 2>&1 >/dev/null)
status=$?
[ $status = 2 ] || fail "-w ended with status $status"
[ "$out" = "gooibak: kan geen venster openen: deze bouw van gooibak heeft geen venster
gooibak: cannot open a window: this build of gooibak has no window; play in a terminal without -w" ] ||
  fail "-w said: $out"

# What `make install` of the terminal game installs on that machine: no module, desktop
# entry, icon, metadata, screenshots or font notice; and `make uninstall` takes it away.
prefix=$work/prefix
apart make -C "$source" --no-print-directory install GOOIBAK_WINDOW=OFF GOOIBAK_SOUND=OFF PLAY_DIR="$work/play" \
  PREFIX="$prefix" >"$work/install.log" 2>&1 || { tail -n 40 "$work/install.log"; fail "make install of the terminal game"; }
expected=$(LC_ALL=C sort <<EOF
./bin/gooibak
./share/doc/gooibak/CHANGELOG.md
./share/doc/gooibak/LICENSE
./share/doc/gooibak/README.md
./share/man/man6/gooibak.6.gz
EOF
)
actual=$(cd "$prefix" && find . -type f -o -type l | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "a terminal-only install differs:
$(printf '%s\n' "$expected" >"$work/expected"; printf '%s\n' "$actual" | diff "$work/expected" -)"
apart make -C "$source" --no-print-directory uninstall PLAY_DIR="$work/play" >>"$work/install.log" 2>&1 ||
  fail "make uninstall of the terminal game"
[ -z "$(find "$prefix" -mindepth 1)" ] || fail "make uninstall left: $(find "$prefix" -mindepth 1)"

[ $failures = 0 ] && echo "make check with its packages alone: passed; no SDL, X11 or libpng; -w says so; a terminal-only install" &&
  rm -rf "$work"
exit $((failures > 0))
