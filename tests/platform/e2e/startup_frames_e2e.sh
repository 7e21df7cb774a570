#!/usr/bin/env bash
# What a program shows while it starts: a program busy at start-up for a moment
# (a window shown at one size, a popup shown and destroyed, the window resized)
# puts its window on the screen once, finished, and the short-lived popup never;
# a program busy for longer shows both while it works, not only at its end.
# Usage: startup_frames_e2e.sh PROGRAM MAP_WATCH. Exit 77 means skipped.
set -euo pipefail

program=$(readlink -f "${1:?usage: startup_frames_e2e.sh PROGRAM MAP_WATCH}")
watcher=$(readlink -f "${2:?usage: startup_frames_e2e.sh PROGRAM MAP_WATCH}")
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/xvfb.sh"
watch_pid=""
trap '[[ -n "$watch_pid" ]] && stop "$watch_pid"; cleanup' EXIT

maps() { grep '^map ' "$work/maps.log" || true; }

wait_for_line() {  # file line tries
  for _ in $(seq "$3"); do
    grep -qx "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# The watcher, then the program in its busy start-up of `ms` milliseconds.
start_busy() {  # ms
  "$watcher" >"$work/maps.log" 2>&1 &
  watch_pid=$!
  wait_for_line "$work/maps.log" watching 100 || fail "the map watcher did not start"
  "$program" busy "$1" >"$work/game.log" 2>&1 &
  game_pid=$!
}

stop_both() {
  stop "$game_pid"
  game_pid=""
  stop "$watch_pid"
  watch_pid=""
}

start_xvfb

# Busy for 30 ms: one map, of the main window at its final size.
start_busy 30
wait_for_line "$work/game.log" "busy over" 200 || fail "the program did not finish its start-up"
timeout 10 xdotool search --sync --onlyvisible --name '^core-e2e$' >/dev/null 2>&1 || fail "the window did not appear"
sleep 0.5
[[ "$(maps)" == "map core-e2e 240x160" ]] ||
  fail "a short start-up mapped other than its finished window: $(maps | tr '\n' ';')"
stop_both

# Busy for 1.5 s: the window and the popup are on the screen while it works.
start_busy 1500
shown=""
for _ in $(seq 200); do
  grep -q '^map busy ' "$work/maps.log" && { shown=yes; break; }
  grep -qx "busy over" "$work/game.log" && break
  sleep 0.02
done
[[ -n "$shown" ]] || fail "the popup of a long start-up did not show while the program worked: $(maps | tr '\n' ';')"
grep -q '^map core-e2e ' "$work/maps.log" ||
  fail "the window of a long start-up did not show while the program worked: $(maps | tr '\n' ';')"
wait_for_line "$work/game.log" "busy over" 200 || fail "the program did not finish its start-up"
kill -0 "$game_pid" 2>/dev/null || fail "the program ended"
stop_both
echo "PASS: a short start-up maps its finished window once; a long one shows its windows while it works"
