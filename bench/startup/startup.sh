#!/usr/bin/env bash
# Start-up time of the game against a minimal SDL2 program that opens one window
# and presents one frame, both run in turn on one fresh Xvfb, at scale 1 and 2.
# The game is startup_game: the shipped game, ending the first time its message
# loop waits for input (start-up over, its windows on the screen).
#
#   bench/startup/startup.sh [build directory] [runs per program and scale]
#
# Prints the median wall time of each and the ratio game / minimal, and the
# same for the processor time each used.
set -euo pipefail

build=$(cd "${1:-build/release}" && pwd)
runs=${2:-40}
game=$build/bench/startup/startup_game
minimal=$build/bench/startup/startup_minimal
for program in "$game" "$minimal"; do
  [[ -x $program ]] || { echo "missing $program: build the release build first" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -noreset -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_VIDEODRIVER=x11 DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir "$work/run" && cd "$work/run"

# Microseconds one run of a program takes, from fork to exit, and the
# processor time it used (user and system, milliseconds; on a busy machine the
# steadier of the two). Runs in its own subshell, whose only child is the program.
elapsed() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || { echo "$* failed" >&2; exit 1; }
  local end=$EPOCHREALTIME
  local file="$work/times.$BASHPID" cpu
  times >"$file"   # a builtin with a redirection: counted in this shell, not in a copy of it
  cpu=$(awk 'NR == 2 { split($1 " " $2, t, /[ms ]+/); print (t[1] * 60 + t[2] + t[3] * 60 + t[4]) * 1000 }' "$file")
  rm -f "$file"
  echo "$(( (${end/./} - ${start/./}) )) $cpu"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

for scale in 1 2; do
  : >"$work/game" && : >"$work/minimal"
  for i in $(seq $((runs + 3))); do
    g=$(GDK_SCALE=$scale elapsed "$game")
    m=$(GDK_SCALE=$scale elapsed "$minimal")
    (( i > 3 )) || continue   # warm-up: the page cache and the X server's first clients
    echo "$g" >>"$work/game" && echo "$m" >>"$work/minimal"
  done
  gm=$(cut -d' ' -f1 "$work/game" | median)
  mm=$(cut -d' ' -f1 "$work/minimal" | median)
  gc=$(cut -d' ' -f2 "$work/game" | median)
  mc=$(cut -d' ' -f2 "$work/minimal" | median)
  awk -v s="$scale" -v g="$gm" -v m="$mm" -v gc="$gc" -v mc="$mc" -v n="$runs" \
    'BEGIN { printf "scale %d: game %.1f ms, minimal SDL2 %.1f ms, median ratio %.2f; processor time %.0f ms against %.0f ms, ratio %.2f (%d runs each)\n",
             s, g / 1000, m / 1000, g / m, gc, mc, (mc > 0 ? gc / mc : 0), n }'
done
