#!/usr/bin/env bash
# Plays the real program under Xvfb: clicks two cells of the board, checks their
# pixels on a screenshot, chooses Expert with F5 and sees the window grow, ends the
# program the way the desktop does and finds the settings file written.
# Usage: play.sh path/to/pixelsifter
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

start_xvfb
start_program
window=$(waitwindow Pixelsifter) || fail "no window titled Pixelsifter"

measure_main_window "$window"

# The colour at a screen position, as "r,g,b", on the last shot.
pixel() {
  /usr/bin/convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

# The board's cell (x, y) starts at client (7 + 19x, 53 + 19y).
cellx() { echo $((7 + 19 * $1)); }
celly() { echo $((53 + 19 * $1)); }
boardpixel() { pixel $((wx + $(cellx "$1") + $3)) $((clienttop + $(celly "$2") + $4)); }

# Waits until a board pixel shows one of the given colours: painting follows
# input within a pass of the program's loop, but the machine may be busy.
expectboard() {  # cell x, cell y, dx, dy, what, colours...
  local x=$1 y=$2 dx=$3 dy=$4 what=$5 colour=""
  shift 5
  for _ in $(seq 50); do
    shot
    colour=$(boardpixel "$x" "$y" "$dx" "$dy")
    for want in "$@"; do [[ "$colour" == "$want" ]] && return 0; done
    sleep 0.1
  done
  fail "$what: pixel ($dx, $dy) of cell $x,$y is $colour"
}

expectboard 0 0 5 0 "cell 0,0 is not raised at the start" "255,255,255"
expectboard 0 0 5 18 "cell 0,0 has no dark bottom edge" "127,127,127"

click() {  # client x, client y, button
  xdotool mousemove --window "$window" "$1" $((menuheight + $2)) click "$3"
}
click $(($(cellx 1) + 9)) $(($(celly 0) + 9)) 3  # a flag on cell 1,0
click $(($(cellx 0) + 9)) $(($(celly 0) + 9)) 1  # clear cell 0,0: empty or a mine, it lies flat

expectboard 0 0 5 0 "cell 0,0 is not flat after the click" "127,127,127"
# The ground beside any picture: grey when cleared, red when it was a mine.
expectboard 0 0 2 17 "cell 0,0 is neither cleared nor exploded" "212,208,200" "255,0,0"
expectboard 1 0 5 0 "the flagged cell 1,0 is not raised" "255,255,255"
expectboard 1 0 5 18 "the flagged cell 1,0 has no dark bottom edge" "127,127,127"

# F5: Expert, a new game on a board of 15 x 12 cells.
xdotool windowfocus --sync "$window"
xdotool key F5
grown=""
for _ in $(seq 50); do
  read -r _ _ nw nh <<<"$(geometry "$window")"
  if ((nw > ww && nh > wh)); then grown=yes; break; fi
  sleep 0.2
done
[[ -n "$grown" ]] || fail "the window did not grow for Expert: ${ww}x${wh} -> ${nw}x${nh}"
settle "$window"
read -r wx wy ww wh <<<"$(geometry "$window")"
expectboard 14 11 5 0 "Expert's last cell is not a covered cell" "255,255,255"

# Ended the way the desktop ends it, the program saves its settings.
end_program
[[ -f Pixelsifter.ini ]] || fail "no Pixelsifter.ini written"
options=$(sed -n 2p Pixelsifter.ini | tr -d '\r')
[[ "$options" == 2\ * ]] || fail "Pixelsifter.ini does not store level 2: $options"
echo "PASS: cells clicked and painted, Expert chosen with F5, settings saved with level 2"
