#!/usr/bin/env bash
# On a small screen (420 x 400) the windows the game places stay on it: the
# best-times table, centred over a game near the right edge, and the Expert
# window, which grows past the right and bottom edges where it stands. The
# screen is small from the start, or shrinks while the game runs.
# Usage: smallscreen.sh path/to/pixelsifter [started|shrunk]
set -euo pipefail

program=$(readlink -f "$1")
how=${2:-started}  # "started": Xvfb starts small; "shrunk": it shrinks (xrandr) once the game runs
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
screenw=420
screenh=400
if [[ "$how" == shrunk ]]; then
  command -v xrandr >/dev/null || { echo "SKIP: xrandr is not installed (tools/install-deps.sh installs it)"; exit 77; }
  start_xvfb
else
  XVFB_SCREEN=${screenw}x${screenh}x24 start_xvfb
fi

start_program
window=$(waitwindow Pixelsifter) || fail "no window titled Pixelsifter"
settle "$window"

if [[ "$how" == shrunk ]]; then
  xrandr --newmode small 10 $screenw $((screenw + 1)) $((screenw + 2)) $((screenw + 3)) \
    $screenh $((screenh + 1)) $((screenh + 2)) $((screenh + 3)) >/dev/null 2>&1
  xrandr --addmode screen small && xrandr --output screen --mode small || fail "xrandr could not shrink the screen"
  [[ "$(xdpyinfo | sed -n 's/ *dimensions: *\([0-9x]*\) pixels.*/\1/p')" == "${screenw}x$screenh" ]] ||
    fail "the screen did not shrink: $(xdpyinfo | grep dimensions)"
fi

on_screen() {  # window, what
  local x y w h
  read -r x y w h <<<"$(geometry "$1")"
  ((x >= 0 && y >= 0)) || fail "$2 stands at $x,$y, off the screen's top or left"
  ((x + w <= screenw || x == 0)) || fail "$2 ($x,$y ${w}x$h) runs past the screen's right edge"
  ((y + h <= screenh || y == 0)) || fail "$2 ($x,$y ${w}x$h) runs past the screen's bottom"
}

# The player puts the game near the right edge; the table comes centred over it.
xdotool windowmove --sync "$window" 250 40
settle "$window"
xdotool windowfocus --sync "$window"
xdotool key F12
table=$(waitwindow "High Scores") || fail "no best-times table"
settle "$table"
read -r _ _ tw _ <<<"$(geometry "$table")"
((250 + (163 - tw) / 2 + tw > screenw)) || fail "the table (${tw} wide) would fit anyway: the test shows nothing"
on_screen "$table" "the best-times table"
xdotool windowfocus --sync "$table"
xdotool key Return
for _ in $(seq 30); do
  xdotool search --onlyvisible --name '^High Scores$' >/dev/null 2>&1 || break
  sleep 0.1
done

# Expert: the window grows to about 390 x 400 where it stands.
xdotool windowfocus --sync "$window"
xdotool key F5
for _ in $(seq 50); do
  read -r _ _ nw _ <<<"$(geometry "$window")"
  ((nw > 300)) && break
  sleep 0.1
done
settle "$window"
on_screen "$window" "the Expert window"

end_program
echo "PASS: on a 420 x 400 screen ($how so) the best-times table and the Expert window are placed on it"
