#!/usr/bin/env bash
# Makes the browser build the web tests use (in $WEB_BUILD: the shipped site,
# the tests' site, the board tool and unit tests for node) and installs
# puppeteer-core for them (in $WEB_TOOLS/node_modules, from package-lock.json).
# Exits 77 when Emscripten is not installed.
set -euo pipefail
command -v emcc >/dev/null || { echo "SKIP: emcc (Debian's emscripten) is not installed"; exit 77; }
command -v node >/dev/null || { echo "SKIP: node is not installed"; exit 77; }

export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S "$SOURCE" -B "$WEB_BUILD" -DCMAKE_BUILD_TYPE=Release \
  -DPIXELSIFTER_WEB_OUTPUT="$WEB_BUILD/site" "${launcher[@]}" >/dev/null
cmake --build "$WEB_BUILD" -j2 --target web web-e2e boardtool-node units-node

# puppeteer-core, exactly as locked, beside the tests' build.
here=$(cd "$(dirname "$0")" && pwd)
if ! cmp -s "$here/package-lock.json" "$WEB_TOOLS/package-lock.json" || [[ ! -d "$WEB_TOOLS/node_modules/puppeteer-core" ]]; then
  mkdir -p "$WEB_TOOLS"
  cp "$here/package.json" "$here/package-lock.json" "$WEB_TOOLS/"
  (cd "$WEB_TOOLS" && npm ci --no-audit --no-fund --loglevel=error)
fi
