#!/usr/bin/env bash
# New games on a loaded machine go on the screen whole: the test program makes
# a run of new games as F2 does (PIXELSIFTER_NEW_GAMES), on SDL's dummy
# driver, which writes every frame the program presents to a file, sharing one
# core with busy loops. The main window may show each game once, and after
# that only the clock moving: a frame in between (the white client area while
# the board is rebuilt, a status strip half laid out) is one frame too many.
# Usage: newgames_load.sh path/to/pixelsifter-e2e [new games]
set -euo pipefail

program=$(readlink -f "$1")
games=${2:-6}
for tool in taskset identify /usr/bin/convert /usr/bin/compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
hogs=()
cleanup() {
  ((${#hogs[@]} == 0)) || kill "${hogs[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Busy loops on core 0 for at most 60 s: the program gets a quarter of it.
for _ in 1 2 3; do
  taskset -c 0 bash -c 'end=$((SECONDS + 60)); while ((SECONDS < end)); do :; done' &
  hogs+=($!)
done

cd "$work"
# Expert, whose board the repair takes longest over.
printf 'Pixelsifter 14\r\n2 0 1 0 10 5 20 0\r\n\r\n\r\n\r\n\r\n0 0\r\n999\r\n' >Pixelsifter.ini
status=0
env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 DBUS_SESSION_BUS_ADDRESS=disabled: \
  PIXELSIFTER_NEW_GAMES="$games" timeout 90 taskset -c 0 "$program" >"$work/game.log" 2>&1 || status=$?
((status == 0)) || fail "the program ended with $status: $(cat "$work/game.log")"

mapfile -t frames < <(ls SDL_window1-*.bmp 2>/dev/null | sort)
((${#frames[@]} > 0)) || fail "the main window presented no frame"

# Whether two frames differ at all outside the clock (the strip's top right).
differ() {
  local width
  width=$(identify -format '%w' "$1")
  [[ "$(identify -format '%wx%h' "$1")" == "$(identify -format '%wx%h' "$2")" ]] || return 0
  /usr/bin/convert "$1" -fill black -draw "rectangle $((width - 70)),0 $width,90" "$work/a.png"
  /usr/bin/convert "$2" -fill black -draw "rectangle $((width - 70)),0 $width,90" "$work/b.png"
  [[ "$(/usr/bin/compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)" != 0 ]]
}

shown=1
for ((i = 1; i < ${#frames[@]}; i++)); do
  if differ "${frames[i - 1]}" "${frames[i]}"; then shown=$((shown + 1)); fi
done
((shown == games + 1)) ||
  fail "the main window showed $shown different pictures for $((games + 1)) games (${#frames[@]} frames)"
echo "PASS: $games new games under load, each shown in one frame, never half built"
