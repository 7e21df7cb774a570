#!/usr/bin/env bash
# Makes the browser build the web tests use (in $WEB_BUILD: the shipped site,
# the tests' site, the board tool and unit tests for node; or the targets named
# in $TARGETS) and installs puppeteer-core for them (in $WEB_TOOLS/node_modules,
# from package-lock.json). $GLYPHTABLES is the native build's table generator.
# Exits 77 when Emscripten is not installed.
set -euo pipefail
command -v emcc >/dev/null || { echo "SKIP: emcc (Debian's emscripten) is not installed"; exit 77; }
command -v node >/dev/null || { echo "SKIP: node is not installed"; exit 77; }

export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Scales 1 and 2 are compiled in; the page loads the 3x glyphs when it needs them.
emcmake cmake -S "$SOURCE" -B "$WEB_BUILD" -DCMAKE_BUILD_TYPE=Release -DPIXELSIFTER_EMBEDDED_SCALES=1,2 \
  -DPIXELSIFTER_GLYPHTABLES="$GLYPHTABLES" -DPIXELSIFTER_WEB_OUTPUT="$WEB_BUILD/site" "${launcher[@]}" >/dev/null
read -r -a targets <<<"${TARGETS:-web web-e2e boardtool-node units-node}"
# One compiler at a time by default: the rest of the suite runs beside it.
cmake --build "$WEB_BUILD" -j"${WEB_JOBS:-1}" --target "${targets[@]}"

# puppeteer-core, exactly as locked, beside the tests' build.
here=$(cd "$(dirname "$0")" && pwd)
if ! cmp -s "$here/package-lock.json" "$WEB_TOOLS/package-lock.json" || [[ ! -d "$WEB_TOOLS/node_modules/puppeteer-core" ]]; then
  mkdir -p "$WEB_TOOLS"
  cp "$here/package.json" "$here/package-lock.json" "$WEB_TOOLS/"
  # Without the npm registry the browser tests skip; the others still run.
  (cd "$WEB_TOOLS" && npm ci --no-audit --no-fund --loglevel=error) ||
    echo "WARNING: puppeteer-core could not be installed; the browser tests will be skipped"
fi
