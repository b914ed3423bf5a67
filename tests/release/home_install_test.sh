#!/bin/sh
# What a user without root types: a default release configure and build (no warnings flag
# given: it builds, and without a warning), then `make install PREFIX=<home>/.local` from
# that build, the program found on the PATH, its manual page found by man, the desktop
# entry's command started with any PATH, and `make uninstall` taking away exactly what the
# install added, the folders it made included.
# Usage: home_install_test.sh SOURCE_DIR WORK_DIR VERSION (WORK_DIR is emptied first)
set -u
source=$1 work=$2 version=$3
rm -rf "$work"
mkdir -p "$work"
. "$(dirname "$0")/checks.sh"

build=$work/release
if ! cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL: a default Release configure" >&2
  exit 1
fi
if ! cmake --build "$build" >"$work/build.log" 2>&1; then
  grep -E 'error|warning' "$work/build.log" | head -n 40
  echo "FAIL: a default Release build" >&2
  exit 1
fi
grep -q 'warning:' "$work/build.log" && fail "the Release build warns:
$(grep -A3 'warning:' "$work/build.log" | head -n 40)"

# make install and make uninstall from that build.
make_in() { make_apart "$work/$1.log" "$source" "$1" PLAY_DIR="$build" PREFIX="$2"; }  # make_in TARGET PREFIX
listing() { (cd "$1" && find . | LC_ALL=C sort); }

home=$work/home
mkdir -p "$home/.local"
make_in install "$home/.local"
found=$(PATH="$home/.local/bin:$PATH" command -v gooibak)
[ "$found" = "$home/.local/bin/gooibak" ] || fail "gooibak on the PATH is '$found', not in ~/.local/bin"
[ "$(PATH="$home/.local/bin:$PATH" gooibak --version 2>&1)" = "gooibak $version" ] || fail "gooibak --version from ~/.local/bin"
page=$(man -M "$home/.local/share/man" -w 6 gooibak 2>&1)
[ "$page" = "$home/.local/share/man/man6/gooibak.6.gz" ] || fail "man -M finds '$page'"
# man finds it from the PATH alone, as it does for ~/.local/bin.
page=$(env -u MANPATH PATH="$home/.local/bin:/usr/bin:/bin" man -w 6 gooibak 2>&1)
[ "$page" = "$home/.local/share/man/man6/gooibak.6.gz" ] || fail "man with ~/.local/bin on the PATH finds '$page'"

# The desktop entry's command, with a PATH that does not hold the program: without a
# display the window's program, loaded from beside the installed program, says so.
entry=$home/.local/share/applications/nl.gooibak.gooibak.desktop
command=$(sed -n 's/^Exec=//p' "$entry")
out=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY PATH=/usr/bin:/bin LD_DEBUG=files sh -c "exec $command" </dev/null 2>&1 >/dev/null)
status=$?
[ $status = 2 ] || fail "the desktop entry's '$command' ended with status $status: $out"
echo "$out" | grep -q '^gooibak: geen beeldscherm gevonden' || fail "the desktop entry's '$command' said: $out"
loaded=$(echo "$out" | sed -n 's/.*file=\(.*gooibak-sdl\.so\) .*dynamically loaded.*/\1/p' | head -n 1)
[ "$(readlink -f "$loaded")" = "$home/.local/lib/gooibak/gooibak-sdl.so" ] || fail "the desktop entry's program loaded its module from '$loaded'"

make_in uninstall "$home/.local"
left=$(listing "$home/.local")
[ "$left" = "." ] || fail "make uninstall left in ~/.local:
$left"

# Into a prefix that has folders and files of its own: they stay, the install's own go.
other=$work/other
mkdir -p "$other/bin" "$other/share/applications" "$other/share/man"
echo "[Desktop Entry]" >"$other/share/applications/another.desktop"
before=$(listing "$other")
make_in install "$other"
[ -x "$other/bin/gooibak" ] || fail "no $other/bin/gooibak"
make_in uninstall "$other"
after=$(listing "$other")
[ "$after" = "$before" ] || fail "install and uninstall changed $other:
$(printf '%s\n' "$before" >"$work/before"; printf '%s\n' "$after" | diff "$work/before" -)"

[ $failures = 0 ] && echo "release build without warnings; home install on the PATH, man and desktop entry; uninstall exact" &&
  rm -rf "$work"
exit $((failures > 0))
