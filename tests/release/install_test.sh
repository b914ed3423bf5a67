#!/bin/sh
# Installs the build into a scratch DESTDIR and checks what a player or packager gets:
# the files and their places, the installed program's quick answers, a manual page that
# renders without warnings, a valid desktop entry and metadata, and one version throughout.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION PREFIX PROGRAM_DIR MODULE_DIR (the last
# two the program's and the module's folders under the prefix, as the build was configured)
set -u
build=$1 source=$2 version=$3 prefix=${4#/} program_dir=$5 module_dir=$6
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
. "$(dirname "$0")/checks.sh"

DESTDIR=$root cmake --install "$build" >"$root.log" 2>&1 || { cat "$root.log"; fail "cmake --install"; }
rm -f "$root.log"

# Exactly these files, nothing more.
icon_sizes="128 16 22 24 256 32 48 512 64"
screenshots="game title won"
expected=$(LC_ALL=C sort <<EOF
$prefix/$program_dir/gooibak
$prefix/$module_dir/gooibak-sdl.so
$prefix/share/applications/nl.gooibak.gooibak.desktop
$prefix/share/doc/gooibak/CHANGELOG.md
$prefix/share/doc/gooibak/LICENSE
$prefix/share/doc/gooibak/README.md
$prefix/share/doc/gooibak/font-copyright.txt
$(for shot in $screenshots; do echo "$prefix/share/doc/gooibak/screenshots/gooibak-$shot.png"; done)
$(for size in $icon_sizes; do echo "$prefix/share/icons/hicolor/${size}x$size/apps/gooibak.png"; done)
$prefix/share/icons/hicolor/scalable/apps/gooibak.svg
$prefix/share/icons/hicolor/symbolic/apps/gooibak-symbolic.svg
$prefix/share/man/man6/gooibak.6.gz
$prefix/share/metainfo/nl.gooibak.gooibak.metainfo.xml
EOF
)
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed files differ:
$(printf '%s\n' "$expected" >"$root/expected"; printf '%s\n' "$actual" | diff "$root/expected" - )"
[ -x "$root/$prefix/$program_dir/gooibak" ] || fail "the program is not executable"

# Each icon is the size its folder names, and the scalable ones are SVG.
for size in $icon_sizes; do
  icon=$root/$prefix/share/icons/hicolor/${size}x$size/apps/gooibak.png
  file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "$icon is not a PNG of $size x $size: $(file -b "$icon")"
done
for icon in scalable/apps/gooibak.svg symbolic/apps/gooibak-symbolic.svg; do
  file -b "$root/$prefix/share/icons/hicolor/$icon" | grep -q "^SVG Scalable Vector Graphics" ||
    fail "$icon is not SVG: $(file -b "$root/$prefix/share/icons/hicolor/$icon")"
done

# The installed program: its answers, their status, and nothing on standard error.
game=$root/$prefix/$program_dir/gooibak
usage="GOOIBAK [opties]
Opties zijn : -m    gebruik geen muis
              -g    maak geen geluid
              -s    snel display
              -w    eigen venster"
check_run() {  # check_run ARGUMENT EXPECTED-OUTPUT
  out=$("$game" "$1" </dev/null 2>"$root/stderr")
  status=$?
  [ $status = 0 ] || fail "gooibak $1 ended with status $status"
  [ "$out" = "$2" ] || fail "gooibak $1 printed:
$out"
  [ -s "$root/stderr" ] && fail "gooibak $1 wrote to standard error: $(cat "$root/stderr")"
}
check_run --version "gooibak $version"
check_run --help "$usage
              --help     deze hulp
              --version  de versie
Handleiding (manual page): man 6 gooibak"
calibration=$("$game" -? </dev/null 2>/dev/null | head -n 1)
echo "$calibration" | grep -Eq '^elapsed count = -?[0-9]+ Time constant = -?[0-9]+$' ||
  fail "gooibak -? does not begin with the calibration line: $calibration"
check_run -? "$calibration
$usage"
# -h is an unknown letter as any other (status 1, the usage after the calibration line),
# but its message points at --help; an unknown long option is named whole.
for arg in -h --hlep; do
  out=$("$game" "$arg" </dev/null 2>"$root/stderr")
  status=$?
  [ $status = 1 ] || fail "gooibak $arg ended with status $status"
  [ "$(printf '%s\n' "$out" | tail -n +2)" = "$usage" ] || fail "gooibak $arg printed:
$out"
  case $arg in -h) named="optieletter 'h'" english="option letter 'h'" ;; *) named="optie '$arg'" english="option '$arg'" ;; esac
  [ "$(cat "$root/stderr")" = "gooibak: onbekende $named; kies een van de opties hieronder, of gooibak --help voor hulp
gooibak: unknown $english; choose one of the options below, or gooibak --help for help" ] ||
    fail "gooibak $arg said: $(cat "$root/stderr")"
done

# The window (-w, as the desktop entry starts it) finds its SDL module in the staged
# tree, not in the build folder. Without a display it then ends with status 2.
loaded=$(env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=files "$game" -w </dev/null 2>&1 >/dev/null |
  sed -n 's/.*file=\(.*gooibak-sdl\.so\) .*dynamically loaded.*/\1/p' | head -n 1)
[ -n "$loaded" ] && [ "$(readlink -f "$loaded")" = "$(readlink -f "$root/$prefix/$module_dir/gooibak-sdl.so")" ] || fail "gooibak -w loaded its module from '$loaded'"

# A program without its module: -w says so in both languages and ends with status 2.
mkdir "$root/alone"
cp "$game" "$root/alone/gooibak"
out=$(DISPLAY=:0 "$root/alone/gooibak" -w </dev/null 2>&1 >/dev/null)
status=$?
[ $status = 2 ] || fail "gooibak -w without its module ended with status $status"
[ "$out" = "gooibak: kan geen venster openen: gooibak-sdl.so ontbreekt
gooibak: cannot open a window: the program's module gooibak-sdl.so is missing; reinstall gooibak, or play in a terminal without -w" ] ||
  fail "gooibak -w without its module said: $out"
rm -r "$root/alone"

# The manual page renders cleanly, also through man itself.
page=$root/$prefix/share/man/man6/gooibak.6.gz
gzip -t "$page" || fail "the manual page is not gzip"
warnings=$(gzip -dc "$page" | LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z 2>&1)
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about the manual page: $warnings"
gzip -dc "$page" | head -n 1 | grep -q "\"gooibak $version\"" || fail "the manual page names another version"
for option in -m -g -s -w --version --help; do
  gzip -dc "$page" | grep -q "^\.B.* $(echo "$option" | sed 's/-/\\\\-/g')\b" ||
    fail "the manual page does not describe $option"
done

# Desktop entry and metadata as the desktop tools see them, the entry named after the
# metadata's id and starting the program by its whole path under the prefix, and each
# screenshot the metadata names installed, of the size it gives.
metainfo=$root/$prefix/share/metainfo/nl.gooibak.gooibak.metainfo.xml
out=$(desktop-file-validate "$root/$prefix/share/applications/nl.gooibak.gooibak.desktop" 2>&1) && [ -z "$out" ] ||
  fail "desktop-file-validate: $out"
out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
exec_line=$(sed -n 's/^Exec=//p' "$root/$prefix/share/applications/nl.gooibak.gooibak.desktop")
[ "$exec_line" = "/$prefix/$program_dir/gooibak -w" ] || fail "the desktop entry starts '$exec_line'"
[ -f "$root/$prefix/share/applications/$id.desktop" ] || fail "no desktop entry named after the id $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the launchable is not $id.desktop"
named=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\([^/]*\)</image>.*|\3 \1 x \2|p' "$metainfo")
[ "$(echo "$named" | wc -l)" = 3 ] || fail "the metadata does not name three screenshots: $named"
while read -r shot size; do
  file -b "$root/$prefix/share/doc/gooibak/screenshots/$shot" | grep -q "^PNG image data, $size," ||
    fail "screenshot $shot is not an installed PNG of $size"
done <<EOF
$named
EOF

# One version everywhere: the newest changelog entry and the newest release in the metadata.
newest=$(sed -n 's/^## \([0-9][0-9.]*\) .*/\1/p' "$source/CHANGELOG.md" | head -n 1)
[ "$newest" = "$version" ] || fail "CHANGELOG.md begins with $newest, not $version"
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$root/$prefix/share/metainfo/nl.gooibak.gooibak.metainfo.xml" | head -n 1)
[ "$newest" = "$version" ] || fail "the metadata's newest release is $newest, not $version"

[ $failures = 0 ] && echo "installed files, program, manual page, desktop entry and metadata: all good"
exit $((failures > 0))
