#!/usr/bin/env bash
# The puzzle and records unit tests, compiled with Emscripten, under node.
set -euo pipefail
units="$WEB_BUILD/tests/web/units-node.js"
[[ -f "$units" ]] || { echo "SKIP: no browser build ($units)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
TMPDIR="$work" node "$units" --gtest_brief=1
