#!/bin/sh
# Before the browser tests: puppeteer-core from the lock file when it is missing, and the
# native build's expectations.  setup.sh <tests/web folder> <web_expectations> <output>
set -e
expectations=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
mkdir -p "$3"
output=$(cd "$3" && pwd)
cd "$1"
if [ ! -d node_modules/puppeteer-core ]; then
  npm ci --ignore-scripts --no-audit --no-fund
fi
"$expectations" "$output"
