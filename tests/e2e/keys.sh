#!/usr/bin/env bash
# Wins a Beginner game of the real program under Xvfb with the keyboard alone. F12
# opens the best-times table and Return closes it, which gives the keys back to
# the board; the first arrow shows the cursor on the top-left cell, Home, Right
# and Down walk the board, Space clears every empty cell. The win opens the "High
# Score" dialog, which the keys fill in and close as well, down to a saved
# "hiscores.dat".
#
# The solution comes from the test program pixelsifter-e2e (the game plus a board
# hand-over): with PIXELSIFTER_SOLUTION_FILE set, it writes every repaired board
# to that file. The browser is a stand-in xdg-open on PATH that writes down the URL
# it is given.
# With "openbox" as the second argument it plays under that window manager, which
# decides itself which window has the keyboard focus.
# Usage: keys.sh path/to/pixelsifter-e2e [openbox]
set -euo pipefail

program=$(readlink -f "$1")
manager=${2:-}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

start_xvfb
wm_pid=""
if [[ "$manager" == openbox ]]; then
  command -v openbox >/dev/null || { echo "SKIP: openbox is not installed (tools/install-deps.sh installs it)"; exit 77; }
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  # The game goes first, then its window manager, then the display.
  trap 'if [[ -n "$game_pid" ]]; then stop "$game_pid"; game_pid=""; fi; stop "$wm_pid"; cleanup' EXIT
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
fi

standin_browser
start_beginner_with_solution

# The focus may be refused for a moment after a window appears: it is asked again.
focus() {  # window
  for _ in $(seq 50); do
    xdotool windowfocus --sync "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "cannot give the keyboard focus to window $1"
}

measure_main_window "$window"
focus "$window"

# Cell (x, y) starts at client (7 + 19x, 53 + 19y); the screen's pixel there.
# The colour at a client position on the last shot, as "r,g,b".
pixel() {  # x y
  local X=$((wx + $1)) Y=$((clienttop + $2))
  /usr/bin/convert "$work/shot.png" -format "%[fx:int(255*p{$X,$Y}.r)],%[fx:int(255*p{$X,$Y}.g)],%[fx:int(255*p{$X,$Y}.b)]" info:
}
is_black() { [[ "$1" == "0,0,0" ]]; }
is_white() { [[ "$1" == "255,255,255" ]]; }

# The board before any key: no cursor, so no black anywhere in the top-left cell.
shot
for spot in "8 54" "10 54" "8 56"; do
  colour=$(pixel $spot)
  is_black "$colour" && fail "a black pixel at client $spot before any key"
done

# A dialog takes the keys while it is open and gives them back when it closes:
# F12 shows the best-times table, Return closes it.
xdotool key F12
table=$(waitwindow "High Scores") || fail "no \"High Scores\" table after F12"
focus "$table"
xdotool key Return
for _ in $(seq 50); do
  xdotool search --name '^High Scores$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --name '^High Scores$' >/dev/null 2>&1 && fail "the table did not close on Return"

# The first arrow shows the cursor on the top-left cell: a dashed frame, black at
# its corner one pixel into the cell, white two pixels further along.
xdotool key Right
cursorseen=""
for _ in $(seq 30); do
  shot
  if is_black "$(pixel 8 54)" && is_white "$(pixel 10 54)"; then
    cursorseen=yes
    break
  fi
  sleep 0.1
done
[[ -n "$cursorseen" ]] || fail "no cursor on the top-left cell after the first arrow: $(pixel 8 54), $(pixel 10 54)"

# Row by row: Home, then Space on each empty cell and Right to the next; Down.
presses=()
empties=0
for ((y = 0; y < height; y++)); do
  presses+=(Home)
  for ((x = 0; x < width; x++)); do
    if [[ "${rows[y]:x:1}" == "." ]]; then
      presses+=(space)
      empties=$((empties + 1))
    fi
    presses+=(Right)
  done
  presses+=(Down)
done
((empties > 0)) || fail "the board has no empty cell"
# The last Space wins; keys after it would go to the name dialog that the win opens.
last=${#presses[@]}
while [[ "${presses[last - 1]}" != space ]]; do last=$((last - 1)); done
presses=("${presses[@]:0:last}")
xdotool key --delay 15 "${presses[@]}"

# The time beats the first record of 999 seconds: the name dialog asks.
namedialog=$(waitwindow "High Score") || fail "no \"High Score\" dialog after the keys cleared every empty cell"
focus "$namedialog"
xdotool type --delay 20 "Keys"  # the proposed name is selected, so this replaces it
xdotool key Return

confirmation=$(waitwindow "Upload time") || fail "no upload confirmation"
focus "$confirmation"
xdotool key Return

table=$(waitwindow "High Scores") || fail "no \"High Scores\" table after the name"
focus "$table"
xdotool key Return

for _ in $(seq 50); do
  [[ -f hiscores.dat ]] && break
  sleep 0.1
done
[[ -f hiscores.dat ]] || fail "no hiscores.dat after the table closed"
mapfile -t lines < <(tr -d '\r' <hiscores.dat)
[[ "${lines[0]}" == "Keys" ]] || fail "the record holder is '${lines[0]}'"
[[ "${lines[1]}" =~ ^[0-9]+$ && ${lines[1]} -lt 999 ]] || fail "the recorded time is '${lines[1]}'"

end_program
echo "PASS: Beginner won with ${#presses[@]} key presses and no mouse, name dialog filled in, record saved"
