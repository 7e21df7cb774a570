#!/usr/bin/env bash
# The game's first frames on a loaded machine: every frame the main window
# shows, from the first on, is the whole first game (only the clock may move
# between them), never a white or half-laid-out window, however long start-up
# takes (on Expert, whose board the repair takes longest over). SDL's dummy driver writes every frame the program presents to a file,
# so nothing between two screenshots can slip by; the program and a busy loop
# share one core.
# Usage: startframes_load.sh path/to/pixelsifter [runs]
set -euo pipefail

program=$(readlink -f "$1")
runs=${2:-6}
for tool in taskset identify /usr/bin/convert /usr/bin/compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
hog=""
game=""
cleanup() {
  [[ -n "$game" ]] && kill -KILL "$game" 2>/dev/null
  [[ -n "$hog" ]] && kill $hog 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Busy loops on core 0 for at most 60 s: the program gets a quarter of it.
hogs=()
for _ in 1 2 3; do
  taskset -c 0 bash -c 'end=$((SECONDS + 60)); while ((SECONDS < end)); do :; done' &
  hogs+=($!)
done
hog="${hogs[*]}"

for ((run = 1; run <= runs; run++)); do
  dir="$work/run$run"
  mkdir "$dir"
  cd "$dir"
  # Expert, whose board takes the repair longest to make.
  printf 'Pixelsifter 14\r\n2 0 1 0 10 5 20 0\r\n\r\n\r\n\r\n\r\n0 0\r\n999\r\n' >Pixelsifter.ini
  env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 DBUS_SESSION_BUS_ADDRESS=disabled: \
    taskset -c 0 "$program" >"$dir/game.log" 2>&1 &
  game=$!
  # The first window's frames, once the game has been up for a moment.
  for _ in $(seq 100); do
    compgen -G "SDL_window1-*.bmp" >/dev/null && break
    sleep 0.1
  done
  sleep 0.5
  kill -TERM "$game"
  wait "$game" || true
  game=""
  mapfile -t frames < <(ls SDL_window1-*.bmp 2>/dev/null | sort)
  ((${#frames[@]} > 0)) || fail "run $run: the main window presented no frame: $(cat "$dir/game.log")"
  last=${frames[-1]}
  size=$(identify -format '%wx%h' "$last")
  # The clock stands in the status strip's right part: masked out.
  width=${size%x*}
  for frame in "${frames[@]}"; do
    [[ "$(identify -format '%wx%h' "$frame")" == "$size" ]] ||
      fail "run $run: $frame is $(identify -format '%wx%h' "$frame"), the finished window $size"
    /usr/bin/convert "$frame" -fill black -draw "rectangle $((width - 70)),0 $width,70" "$dir/a.png"
    /usr/bin/convert "$last" -fill black -draw "rectangle $((width - 70)),0 $width,70" "$dir/b.png"
    diff=$(/usr/bin/compare -metric AE "$dir/a.png" "$dir/b.png" null: 2>&1 || true)
    [[ "$diff" == 0 ]] || fail "run $run: $frame differs from the finished window in $diff pixels besides the clock"
  done
  cd "$work"
done
echo "PASS: $runs loaded start-ups, every frame of the main window the whole first game"
