#!/bin/sh
# The SDL module holds nothing of the process edge: none of the functions and none of the
# data (the kept standard error, the rescue record, the recorded signals) of the library
# that owns standard error, the rescue and the signals for the program. Each name the
# library defines for itself, as nm reads it there, is looked for among the module's.
#   module_state_test.sh <nm> <module> <the process edge's library>
nm=$1 module=$2 library=$3
names=$(mktemp) found=$(mktemp)
trap 'rm -f "$names" "$found"' EXIT

# "<address> <type> <name>" lines: the functions and data of the library's own (upper
# case: global, weak ones left out as any user may hold a copy), and its data of file
# scope (b, d), which is where state lives.
"$nm" -C --defined-only "$library" | sed -n 's/^[0-9a-f]* [TDBRbd] //p' | sort -u > "$names"
if [ "$(wc -l < "$names")" -lt 10 ]; then
  echo "FAIL: read too few names from $library"; exit 1
fi
for state in keptOriginal rescueRecord recordedTerminating 'StderrOwner::say'; do
  grep -q "$state" "$names" || { echo "FAIL: $state is not among the names read from $library"; exit 1; }
done
# The module's names whatever their type: its version script makes the global ones local.
"$nm" -C --defined-only "$module" | sed -n 's/^[0-9a-f]* [A-Za-z] //p' | sort -u | comm -12 - "$names" > "$found"
# What shows that the module's names were read at all: the message helpers it shares.
"$nm" -C --defined-only "$module" | grep -q 'gooibak::shownAsText' || { echo "FAIL: read no names from $module"; exit 1; }
if [ -s "$found" ]; then
  echo "FAIL: $module holds the process edge's"
  sed 's/^/  /' "$found"
  exit 1
fi
echo "none of the $(wc -l < "$names") names of $library in $module"
