#!/usr/bin/env bash
# The first click on a game window that is not active clears the cell it lands
# on: under openbox (click to focus: the window gains the focus the moment the
# button goes down), and without a window manager with two games, a click right
# after the focus moved to the other game.
# Usage: firstclick.sh path/to/pixelsifter-e2e
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/openbox.sh"
start_xvfb

# The colour at a screen position, as "r,g,b", on the last shot.
pixel() {
  /usr/bin/convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

# The empty cells of the board in `rows`, as "x y" lines.
empties() {
  for ((y = 0; y < height; y++)); do
    for ((x = 0; x < width; x++)); do
      [[ "${rows[y]:x:1}" == "." ]] && echo "$x $y"
    done
  done
}

# Whether cell (x, y) of the game at wx, clienttop lies flat (cleared): its top
# edge is dark grey instead of a raised cell's white. Waits a little for the paint.
cleared() {  # x y
  local colour=""
  for _ in $(seq 30); do
    shot
    colour=$(pixel $((wx + 7 + 19 * $1 + 5)) $((clienttop + 53 + 19 * $2)))
    [[ "$colour" == "127,127,127" ]] && return 0
    sleep 0.1
  done
  return 1
}

# A window manager's frame may put xdotool's idea of a window's place off by
# the frame; xwininfo tells where it is on the screen.
measure() {  # window: sets wx, wy, ww and clienttop
  settle "$1"
  wx=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
  wy=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
  ww=$(xwininfo -id "$1" | sed -n 's/.*Width: *//p')
  clienttop=""
  for _ in $(seq 50); do
    clienttop=$(findclienttop) && break
    sleep 0.1
  done
  [[ -n "$clienttop" ]] || fail "no status strip found in the window"
}

clickcell() {  # x y, on the screen: the pointer comes from outside the window
  xdotool mousemove $((wx + 7 + 19 * $1 + 9)) $((clienttop + 53 + 19 * $2 + 9)) click 1
}

active() { xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //'; }

# Under openbox: another program's window is active, then a click on the board.
start_openbox
command -v xmessage >/dev/null || { echo "SKIP: xmessage is not installed"; exit 77; }
start_beginner_with_solution
measure "$window"
xmessage -geometry +600+400 "another program" &
other_pid=$!
other=$(waitwindow "xmessage") || fail "no other window"
mapfile -t cells < <(empties | head -n 5)
((${#cells[@]} == 5)) || fail "the board has fewer than 5 empty cells"
for cell in "${cells[@]}"; do
  read -r x y <<<"$cell"
  xdotool windowactivate --sync "$other"
  [[ $(($(active))) == "$other" ]] || fail "the other window did not become active"
  clickcell "$x" "$y"
  cleared "$x" "$y" || fail "openbox: the click that activated the game did not clear cell $x,$y"
done
kill "$other_pid" 2>/dev/null || true
end_program
stop_openbox

# Without a window manager, two games: the focus goes to one, and at once a
# click lands on it.
# Each game in a directory of its own; start_program makes "$work/run".
setaside() {  # name
  cd "$work"
  mv "$work/run" "$work/$1"
  rm -f "$work/solution"
}
setaside openbox-run
start_beginner_with_solution
first_pid=$game_pid
firstwindow=$window
measure "$firstwindow"
setaside first-run
start_beginner_with_solution
# Both games' windows bear the same title: the second is the other one.
secondwindow=""
for _ in $(seq 100); do
  secondwindow=$(xdotool search --onlyvisible --name '^Pixelsifter$' 2>/dev/null | grep -vx "$firstwindow" | head -n1 || true)
  [[ -n "$secondwindow" ]] && break
  sleep 0.1
done
[[ -n "$secondwindow" ]] || fail "the second game showed no window"
xdotool windowmove --sync "$secondwindow" 500 100
measure "$secondwindow"
secondwx=$wx
secondclienttop=$clienttop
secondrows=("${rows[@]}")
for round in 1 2 3 4 5; do
  rows=("${secondrows[@]}")
  mapfile -t cells < <(empties)
  read -r x y <<<"${cells[$((round - 1))]}"
  xdotool windowfocus --sync "$firstwindow"
  xdotool windowfocus "$secondwindow"
  wx=$secondwx clienttop=$secondclienttop
  clickcell "$x" "$y"
  cleared "$x" "$y" || fail "two games: the click right after the focus change did not clear cell $x,$y"
done
end_program
game_pid=$first_pid
end_program
echo "PASS: the first click on an inactive game clears its cell, under openbox and between two games"
