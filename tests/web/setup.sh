#!/bin/sh
# Before the browser tests: puppeteer-core from the lock file when it is missing, and the
# native build's expectations.  setup.sh <tests/web folder> <web_expectations> <output>
set -e
cd "$1"
if [ ! -d node_modules/puppeteer-core ]; then
  npm ci --ignore-scripts --no-audit --no-fund
fi
mkdir -p "$3"
"$2" "$3"
