#!/usr/bin/env bash
# What a program shows while it starts: a program busy at start-up for a moment
# (a window shown at one size, a popup shown and destroyed, the window resized)
# puts its window on the screen once, finished, and the short-lived popup never;
# a program busy for longer shows both while it works, not only at its end.
# Exit 77 means skipped.
set -uo pipefail

program=${1:?usage: startup_frames_e2e.sh PROGRAM MAP_WATCH}
watcher=${2:?usage: startup_frames_e2e.sh PROGRAM MAP_WATCH}

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid="" app_pid="" watch_pid=""
cleanup() {
  for pid in "$app_pid" "$watch_pid" "$xvfb_pid"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  echo "--- windows mapped"; cat "$work/maps.log" 2>/dev/null
  echo "--- program output"; cat "$work/out.log" 2>/dev/null
  echo "--- program errors"; cat "$work/err.log" 2>/dev/null
  exit 1
}

Xvfb -noreset -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.05
done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_VIDEODRIVER=x11
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset WAYLAND_DISPLAY

wait_for_line() {  # file line tries
  for _ in $(seq "$3"); do
    grep -qx "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

start_watching() {
  "$watcher" >"$work/maps.log" 2>&1 &
  watch_pid=$!
  wait_for_line "$work/maps.log" watching 100 || fail "the map watcher did not start"
}

stop() {  # the program, then the watcher
  kill -TERM "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
  kill "$watch_pid" 2>/dev/null
  wait "$watch_pid" 2>/dev/null
  watch_pid=""
}

# Busy for 30 ms: one map, of the main window at its final size.
start_watching
"$program" busy 30 >"$work/out.log" 2>"$work/err.log" &
app_pid=$!
wait_for_line "$work/out.log" "busy over" 200 || fail "the program did not finish its start-up"
timeout 10 xdotool search --sync --name '^core-e2e$' >/dev/null 2>&1 || fail "the window did not appear"
sleep 0.5
maps=$(grep '^map ' "$work/maps.log")
[[ "$maps" == "map core-e2e 240x160" ]] || fail "a short start-up mapped other than its finished window"
stop

# Busy for 1.5 s: the window and the popup are on the screen while it works.
start_watching
"$program" busy 1500 >"$work/out.log" 2>"$work/err.log" &
app_pid=$!
shown=""
for _ in $(seq 200); do
  grep -q '^map busy ' "$work/maps.log" && { shown=yes; break; }
  grep -qx "busy over" "$work/out.log" && break
  sleep 0.02
done
[[ -n "$shown" ]] || fail "the popup of a long start-up did not show while the program worked"
grep -q '^map core-e2e ' "$work/maps.log" || fail "the window of a long start-up did not show while the program worked"
wait_for_line "$work/out.log" "busy over" 200 || fail "the program did not finish its start-up"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
stop
echo "PASSED"
