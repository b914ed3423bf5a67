#!/bin/sh
# The same sources build the same bytes in another folder, at another hour: a copy of the
# source tree (the files git knows, as they stand) builds the Debian package and the web
# page again, and both must equal the suite's own (`make deb` by the package's test,
# `make web` before the suite), the package to the byte, the page file for file, names too.
# Usage: reproducible_test.sh SOURCE_DIR WORK_DIR DEB_DIR SITE [SETTING=VALUE...]
#   DEB_DIR: where the suite's package was built; SITE: the suite's web page folder, or "" to skip the page;
#   the settings as the package's test gave them to make deb. WORK_DIR is emptied first.
set -u
source=$1 work=$2 site=$4
deb=$(ls "$3"/gooibak_*.deb)
shift 4
rm -rf "$work"
mkdir -p "$work/source"
. "$(dirname "$0")/checks.sh"

# The copy has no git history: the build time comes from the original's, as make takes it.
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp -p --parents -t "$work/source") ||
    { echo "FAIL: copying the sources" >&2; exit 1; }
  SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
else
  (cd "$source" && find . -path './build*' -prune -o -name node_modules -prune -o -type f -print0 |
    xargs -0 cp -p --parents -t "$work/source") || { echo "FAIL: copying the sources" >&2; exit 1; }
  SOURCE_DATE_EPOCH=$(stat -c %Y "$source/CHANGELOG.md")
fi
export SOURCE_DATE_EPOCH
copy=$work/source
make_apart "$work/deb.log" "$copy" deb DEB_DIR="$work/deb" "$@"
again=$(ls "$work"/deb/gooibak_*.deb 2>/dev/null)
if [ -n "$again" ]; then
  if [ "$(sha256sum <"$deb")" = "$(sha256sum <"$again")" ]; then
    echo "== the package again, byte for byte: $(sha256sum <"$again" | cut -c1-16)"
  else
    fail "the package built in $copy differs from $deb"
    for d in first second; do mkdir -p "$work/$d"; done
    dpkg-deb --raw-extract "$deb" "$work/first"
    dpkg-deb --raw-extract "$again" "$work/second"
    diff -r "$work/first" "$work/second" >&2
    dpkg-deb --contents "$deb" >"$work/first.contents"
    dpkg-deb --contents "$again" | diff "$work/first.contents" - | head -n 20 >&2
  fi
fi

if [ -z "$site" ]; then
  echo "== the web page is not compared: this build runs no web tests (GOOIBAK_WEB_TESTS=OFF)"
else
  make_apart "$work/web.log" "$copy" web WEB_DIR="$work/web"
  if diff -r "$site" "$work/web/site" >"$work/site.diff"; then
    echo "== the web page again, file for file: $(cd "$site" && echo gooibak.*)"
  else
    fail "the web page built in $copy differs from $site:
$(head -n 20 "$work/site.diff")"
  fi
fi

[ $failures = 0 ] && echo "package and web page the same from another folder, at another hour" && rm -rf "$work"
exit $((failures > 0))
