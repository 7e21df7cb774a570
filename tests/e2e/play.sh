#!/usr/bin/env bash
# Plays the real program under Xvfb: clicks two cells of the board, checks their
# pixels on a screenshot, chooses Expert with F5 and sees the window grow, ends the
# program the way the desktop does and finds the settings file written.
# Usage: play.sh path/to/pixelsifter
set -euo pipefail

program=$(readlink -f "$1")
for tool in Xvfb xdotool import /usr/bin/convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# A free display: Xvfb writes its number to the descriptor we give it.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 100); do
  display=$(head -n1 "$work/display" 2>/dev/null || true)
  [[ -n "$display" ]] && break
  sleep 0.1
done
[[ -n "$display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"
export SDL_VIDEODRIVER=x11
export DBUS_SESSION_BUS_ADDRESS=disabled:

# The program keeps its files in the directory it was started from.
mkdir "$work/run"
cd "$work/run"
"$program" >"$work/game.log" 2>&1 &
game_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Pixelsifter$' 2>/dev/null | head -n1 || true)
  [[ -n "$window" ]] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the program ended at start: $(cat "$work/game.log")"
  sleep 0.1
done
[[ -n "$window" ]] || fail "no window titled Pixelsifter"

geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# The layout fits the window to the board: wait until its size stops changing.
settle() {
  local last="" now
  for _ in $(seq 50); do
    now=$(geometry)
    [[ "$now" == "$last" ]] && return 0
    last=$now
    sleep 0.2
  done
}

shot() {
  import -window root "$work/shot.png"
}

# The colour at a screen position, as "r,g,b".
pixel() {
  /usr/bin/convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

settle
read -r wx wy ww wh <<<"$(geometry)"

# The menu bar sits above the client area, inside the window. Find the client's
# top by the status strip's groove: three white rows of the main window's
# background, then the strip's grey, then its dark groove six rows further down.
findclienttop() {
  local column=$((wx + ww - 30))
  /usr/bin/convert "$work/shot.png" -crop "1x90+$column+$wy" -depth 8 txt:- |
    sed -n 's/^0,\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\2,\3,\4/p' >"$work/column"
  mapfile -t colours <"$work/column"
  for ((y = 0; y + 9 < ${#colours[@]}; y++)); do
    if [[ ${colours[y]} == "255,255,255" && ${colours[y + 2]} == "255,255,255" &&
          ${colours[y + 3]} == "212,208,200" && ${colours[y + 9]} == "127,127,127" ]]; then
      echo $((wy + y))
      return 0
    fi
  done
  return 1
}
clienttop=""
for _ in $(seq 50); do
  shot
  clienttop=$(findclienttop) && break
  sleep 0.1
done
[[ -n "$clienttop" ]] || fail "no status strip found in the window"
menuheight=$((clienttop - wy))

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
  read -r _ _ nw nh <<<"$(geometry)"
  if ((nw > ww && nh > wh)); then grown=yes; break; fi
  sleep 0.2
done
[[ -n "$grown" ]] || fail "the window did not grow for Expert: ${ww}x${wh} -> ${nw}x${nh}"
settle
read -r wx wy ww wh <<<"$(geometry)"
expectboard 14 11 5 0 "Expert's last cell is not a covered cell" "255,255,255"

# The desktop ends the program politely: it closes the main window and saves.
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 0 ]] || fail "the program ended with $status: $(cat "$work/game.log")"
[[ -f Pixelsifter.ini ]] || fail "no Pixelsifter.ini written"
options=$(sed -n 2p Pixelsifter.ini | tr -d '\r')
[[ "$options" == 2\ * ]] || fail "Pixelsifter.ini does not store level 2: $options"
echo "PASS: cells clicked and painted, Expert chosen with F5, settings saved with level 2"
