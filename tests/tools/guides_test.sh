#!/bin/sh
# The guides as a newcomer reads them: the README's two set-up commands within its first 40
# lines, and every link to a section (#anchor, also into the other guide) naming a heading
# there, as GitHub makes a heading's anchor (lower case, spaces as hyphens, other
# punctuation dropped).
#   guides_test.sh SOURCE_DIR
cd "$1" || exit 2
status=0
for command in "make play" "make test"; do
  head -n 40 README.md | grep -q "^    $command " ||
    { echo "FAIL: README.md has no '$command' within its first 40 lines"; status=1; }
done

anchors() {  # the anchors of a guide's headings, outside code blocks
  awk '/^```/ { code = !code } !code && /^#+ / { sub(/^#+ /, ""); print }' "$1" |
    tr 'A-Z' 'a-z' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}
for guide in README.md CONTRIBUTING.md; do
  grep -o '](\([A-Za-z]*\.md\)\{0,1\}#[^)]*)' "$guide" | sed 's/^](//; s/)$//' | sort -u |
    while read -r link; do
      file=${link%%#*}
      anchor=${link#*#}
      [ -n "$file" ] || file=$guide
      anchors "$file" | grep -qxF "$anchor" || { echo "FAIL: $guide links to $link, which $file has no heading for"; exit 1; }
    done || status=1
done
[ $status = 0 ] && echo "the set-up commands first; every section link has its heading"
exit $status
