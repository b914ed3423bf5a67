#!/bin/sh
# Before the browser tests: the native build's expectations, and a check that the npm
# packages of the lock file are there (`make web-test-deps` installs them).
#   setup.sh <tests/platform/web folder> <web_expectations> <output>
set -e
if [ ! -d "$1/node_modules/puppeteer-core" ]; then
  echo "puppeteer-core is missing in $1/node_modules: run make web-test-deps" >&2
  exit 1
fi
mkdir -p "$3"
"$2" "$3"
