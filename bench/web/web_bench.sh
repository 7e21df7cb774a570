#!/usr/bin/env bash
# The browser build (as the web tests make it), then the measures of web_bench.js.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
WEB_JOBS=2 TARGETS="web web-bench-site" bash "$here/../../tests/web/web_build.sh"
export NODE_PATH="$WEB_TOOLS/node_modules" SITE="$WEB_BUILD/site" EMPTY_SITE="$WEB_BUILD/bench-site"
exec node "$here/web_bench.js"
