#!/usr/bin/env bash
# Without a display the program says so in one line and ends with status 1,
# instead of running on unseen on SDL's offscreen driver.
# Usage: nodisplay.sh path/to/pixelsifter
set -euo pipefail

program=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*"; exit 1; }

# An empty runtime directory: no Wayland socket can be found either.
mkdir -m 700 "$work/runtime"
check() {  # expected reason, then env arguments
  local reason=$1 status=0
  shift
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime" \
    DBUS_SESSION_BUS_ADDRESS=disabled: "$@" "$program" >"$work/out" 2>"$work/err" || status=$?
  ((status != 124)) || fail "still running after 20 s ($reason)"
  ((status == 1)) || fail "ended with status $status, not 1 ($reason)"
  [[ ! -s "$work/out" ]] || fail "wrote to standard output: $(cat "$work/out")"
  local lines
  lines=$(grep -v '^$' "$work/err" | grep -vc '^  \|^---\|Suppressions\|count  *bytes' || true)
  grep -q "^pixelsifter: cannot open a display ($reason)\$" "$work/err" || fail "no clear message: $(cat "$work/err")"
  ((lines == 1)) || fail "more than one line on stderr: $(cat "$work/err")"
  [[ ! -e Pixelsifter.ini ]] || fail "wrote its settings without a display"
}

check "DISPLAY is not set"
check "no X server answers at DISPLAY=:93" DISPLAY=:93
echo "PASS: no display: one line on stderr, status 1, nothing written"
