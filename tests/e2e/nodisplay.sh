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

# An empty runtime directory (no Wayland socket can be found either), or none
# at all, as in a session without one: no library may add its own complaint.
mkdir -m 700 "$work/runtime"
check() {  # expected reason, runtime directory ("" for none), then env arguments
  local reason=$1 runtime=$2 status=0
  shift 2
  local unset=(-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR)
  [[ -z "$runtime" ]] || set -- XDG_RUNTIME_DIR="$runtime" "$@"
  timeout 20 env "${unset[@]}" DBUS_SESSION_BUS_ADDRESS=disabled: "$@" "$program" >"$work/out" 2>"$work/err" \
    || status=$?
  ((status != 124)) || fail "still running after 20 s ($reason)"
  ((status == 1)) || fail "ended with status $status, not 1 ($reason)"
  [[ ! -s "$work/out" ]] || fail "wrote to standard output: $(cat "$work/out")"
  local lines
  lines=$(grep -v '^$' "$work/err" | grep -vc '^  \|^---\|Suppressions\|count  *bytes' || true)
  grep -q "^pixelsifter: cannot open a display ($reason)\$" "$work/err" || fail "no clear message: $(cat "$work/err")"
  ((lines == 1)) || fail "more than one line on stderr ($reason, runtime '${runtime}'): $(cat "$work/err")"
  [[ ! -e Pixelsifter.ini ]] || fail "wrote its settings without a display"
}

for runtime in "$work/runtime" "" "$work/no-such-dir"; do
  check "DISPLAY is not set" "$runtime"
  check "no X server answers at DISPLAY=:93" "$runtime" DISPLAY=:93
done
echo "PASS: no display: one line on stderr, status 1, nothing written"
