#!/usr/bin/env bash
# The real program on a doubled desktop under Xvfb: with GDK_SCALE=2, and with
# nothing but the X resource Xft.dpi 192, the window is exactly twice its 1x size
# for the same board, the board's cells are the 1x cells doubled pixel for pixel,
# and a click at the centre of a doubled cell clears that cell.
# Usage: scale.sh path/to/pixelsifter-e2e (the game that writes its boards out)
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

start_xvfb
base=$work
# A server started without -noreset resets (and forgets its properties) when
# its last client leaves, and refuses clients meanwhile: a watcher stays
# connected for the whole test.
xprop -root -spy RESOURCE_MANAGER >/dev/null 2>&1 &
spy=$!
trap 'kill $spy 2>/dev/null; cleanup' EXIT
sleep 0.2

# The window's size follows the longest clue lists beside and below the board;
# every board is random, so the later runs are handed the first run's board
# (PIXELSIFTER_BOARD_FILE) and play exactly the same one. The program writes its
# board to PIXELSIFTER_SOLUTION_FILE.

# Starts the program in a fresh directory with these settings and measures its
# main window: sets wx, wy, ww, wh.
launch() {
  work=$base/$1
  rm -rf "$work"
  mkdir -p "$work"
  shift
  start_program PIXELSIFTER_SOLUTION_FILE="$work/solution" "$@"
  window=$(waitwindow Pixelsifter) || fail "no window titled Pixelsifter"
  settle "$window"
  read -r wx wy ww wh <<<"$(geometry "$window")"
  for _ in $(seq 50); do [[ -s $work/solution ]] && break; sleep 0.1; done
  [[ -s $work/solution ]] || fail "the program wrote no board"
}

# Launches on the 1x run's board, and checks that it got it.
launchlike() {  # name, settings...
  launch "$@" PIXELSIFTER_BOARD_FILE="$base/one/solution"
  cmp -s "$work/solution" "$base/one/solution" || fail "the program did not take the 1x run's board"
}

finish() {
  end_program
  work=$base
}

# The Beginner board's 6 x 6 cells start at client (7, 53), 19 pixels each; all
# are raised at the start, whatever the board.
board() {  # scale, client top, output
  local s=$1 top=$2
  shot
  /usr/bin/convert "$work/shot.png" -crop "$((114 * s))x$((114 * s))+$((wx + 7 * s))+$((top + 53 * s))" +repage "$3"
}

launch one GDK_SCALE=1
w1=$ww h1=$wh
measure_main_window "$window"
menu1=$menuheight
board 1 "$clienttop" "$base/board1.png"
finish

launchlike two GDK_SCALE=2
[[ $ww -eq $((2 * w1)) && $wh -eq $((2 * h1)) ]] || fail "GDK_SCALE=2 gives ${ww} x ${wh}, not twice ${w1} x ${h1}"
top2=$((wy + 2 * menu1))
/usr/bin/convert "$base/board1.png" -scale 200% "$base/board1x2.png"
# The window may still be painting on a busy machine: look again for a while.
for _ in $(seq 30); do
  board 2 "$top2" "$base/board2.png"
  differing=$(/usr/bin/compare -metric AE "$base/board1x2.png" "$base/board2.png" null: 2>&1 || true)
  [[ "$differing" == "0" ]] && break
  sleep 0.1
done
[[ "$differing" == "0" ]] || fail "the doubled board differs from the 1x board doubled in $differing pixels"

# A click at the device centre of cell (0, 0): cleared, it lies flat, its top
# row dark instead of white, two device rows thick.
xdotool mousemove --window "$window" $((2 * 7 + 19)) $((2 * menu1 + 2 * 53 + 19)) click 1
for _ in $(seq 50); do
  shot
  colour=$(/usr/bin/convert "$work/shot.png" -format '%[pixel:p{'$((wx + 2 * 12))','$((top2 + 2 * 53 + 1))'}]' info:)
  [[ "$colour" == "srgb(127,127,127)" || "$colour" == "gray(127)" ]] && break
  sleep 0.1
done
[[ "$colour" == "srgb(127,127,127)" || "$colour" == "gray(127)" ]] || fail "the clicked doubled cell is not flat: $colour"
finish

# No GDK_SCALE, only the desktop's resource.
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	192"
launchlike dpi GDK_SCALE=
[[ $ww -eq $((2 * w1)) && $wh -eq $((2 * h1)) ]] || fail "Xft.dpi 192 gives ${ww} x ${wh}, not twice ${w1} x ${h1}"
finish

# An unusable GDK_SCALE falls back to the resource.
launchlike bad GDK_SCALE=1.5
[[ $ww -eq $((2 * w1)) && $wh -eq $((2 * h1)) ]] || fail "GDK_SCALE=1.5 with Xft.dpi 192 gives ${ww} x ${wh}"
finish
echo "PASS"
