#!/usr/bin/env bash
# Remakes the README's pictures: an Expert game in progress, photographed from the
# real program under a private Xvfb display, at 1x in docs/screenshot-expert.png
# and on a doubled desktop (GDK_SCALE=2) in docs/screenshot-expert-2x.png. Run it
# after any visual change. It plays the test build of the game (pixelsifter-e2e,
# the game plus the hand-over of the board's solution) so that it can clear empty
# cells and flag mines without ever losing.
# Usage: tools/screenshot.sh [BUILD_DIR]   (default build/release, built with its tests)
set -euo pipefail

source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(readlink -f "${1:-$source/build/release}")
program="$build/tests/e2e/pixelsifter-e2e"
[[ -x "$program" ]] || { echo "screenshot.sh: no $program; build it with: make release" >&2; exit 1; }
docs="$source/docs"
mkdir -p "$docs"

export XVFB_SCREEN=1600x1200x24  # room for the doubled window
source "$source/tests/e2e/xvfb.sh"  # Xvfb, window helpers, clean-up
start_xvfb

# Plays an Expert game part of the way at this scale and photographs the window.
# The 1x run measures the menu bar; the doubled one is twice as tall.
shoot() {  # scale, output
  local s=$1
  rm -rf "$work/run" "$work/solution"
  mkdir -p "$work/run"
  cd "$work/run"
  # Expert from the start: the settings file's first option is the level.
  printf 'Pixelsifter 14\r\n2 0 1 0 10 5 20 0\r\nPlayer\r\n\r\n\r\n\r\n0 0\r\n0\r\n' >Pixelsifter.ini
  GDK_SCALE=$s PIXELSIFTER_SOLUTION_FILE="$work/solution" "$program" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=$(waitwindow Pixelsifter) || fail "no window titled Pixelsifter"
  for _ in $(seq 100); do
    [[ -f "$work/solution" ]] && break
    sleep 0.1
  done
  [[ -f "$work/solution" ]] || fail "the program handed over no board"
  read -r _ level _ width _ height _ <"$work/solution"
  [[ "$level" == 2 ]] || fail "not an Expert board: $(head -n1 "$work/solution")"
  mapfile -t rows < <(tail -n +2 "$work/solution")
  if ((s == 1)); then
    measure_main_window "$window"
    menu1=$menuheight
  else
    settle "$window"
  fi

  # A game under way: the empty cells of the top rows cleared, some of their
  # mines flagged, the rest still to do. Cell (x, y) starts at client
  # (7 + 19x, 53 + 19y) at 1x.
  click() {  # cell x, cell y, button
    xdotool mousemove --window "$window" $(((7 + 19 * $1 + 9) * s)) $(((menu1 + 53 + 19 * $2 + 9) * s)) click "$3"
  }
  for ((y = 0; y < height / 2; y++)); do
    for ((x = 0; x < width; x++)); do
      if [[ "${rows[y]:x:1}" == "." ]]; then
        click "$x" "$y" 1
      elif ((y < height / 3)); then
        click "$x" "$y" 3
      fi
    done
  done
  sleep 1.5  # the clock moves on a little; painting catches up
  import -window "$window" "$2"
  end_program
  cd "$work"
  echo "wrote $2 ($(identify -format '%wx%h' "$2"))"
}

shoot 1 "$docs/screenshot-expert.png"
shoot 2 "$docs/screenshot-expert-2x.png"
