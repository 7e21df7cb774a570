#!/usr/bin/env bash
# Ended by a signal the way a desktop or a terminal ends it (SIGTERM at logout,
# SIGHUP when its terminal closes, SIGINT from Ctrl+C), the program closes its
# main window, saves its settings and ends with status 0.
# Usage: signals.sh path/to/pixelsifter
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "$0")/xvfb.sh"
command -v perl >/dev/null || { echo "SKIP: perl is not installed"; exit 77; }

start_xvfb

for signal in TERM HUP INT; do
  rm -rf "$work/run"
  mkdir "$work/run"
  cd "$work/run"
  # A script's background job starts with SIGINT ignored, and a caller may have
  # ignored SIGHUP: the program gets them as a session would give them.
  perl -e '$SIG{HUP} = $SIG{INT} = "DEFAULT"; exec @ARGV or die "exec: $!"' "$program" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=$(waitwindow Pixelsifter) || fail "no window titled Pixelsifter ($signal)"
  settle "$window"
  read -r _ _ ww wh <<<"$(geometry "$window")"

  # Expert, so that the settings differ from a first start's.
  xdotool windowfocus --sync "$window"
  xdotool key F5
  grown=""
  for _ in $(seq 50); do
    read -r _ _ nw nh <<<"$(geometry "$window")"
    if ((nw > ww && nh > wh)); then grown=yes; break; fi
    sleep 0.2
  done
  [[ -n "$grown" ]] || fail "the window did not grow for Expert before SIG$signal"

  kill -"$signal" "$game_pid"
  for _ in $(seq 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the program did not end within 30 s of SIG$signal"
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
  ((status == 0)) || fail "SIG$signal ended the program with status $status instead of a clean exit"
  [[ -f Pixelsifter.ini ]] || fail "SIG$signal: no Pixelsifter.ini written"
  options=$(sed -n 2p Pixelsifter.ini | tr -d '\r')
  [[ "$options" == 2\ * ]] || fail "SIG$signal: Pixelsifter.ini does not store level 2: $options"
  cd "$work"
done
echo "PASS: SIGTERM, SIGHUP and SIGINT each end the program cleanly with its settings saved"
