#!/usr/bin/env bash
# Runs one of the browser tests (a node script driving chromium) with
# puppeteer-core from the tests' build. Exits 77 when the browser build or the
# browser is missing.
set -euo pipefail
script="$(cd "$(dirname "$0")" && pwd)/$1"
[[ -f "$WEB_BUILD/site-e2e/pixelsifter.js" ]] || { echo "SKIP: no browser build"; exit 77; }
[[ -x "$CHROMIUM" ]] || { echo "SKIP: no chromium at $CHROMIUM"; exit 77; }
[[ -d "$WEB_TOOLS/node_modules/puppeteer-core" ]] || { echo "SKIP: puppeteer-core is not installed"; exit 77; }
export NODE_PATH="$WEB_TOOLS/node_modules"
exec node "$script"
