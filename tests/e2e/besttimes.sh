#!/usr/bin/env bash
# Wins a Beginner game of the real program under Xvfb and sets a best time as a
# player does: clears every empty cell, types a name into the "High Score" dialog,
# confirms the upload, closes the "High Scores" table, and finds "hiscores.dat",
# "lasturl.txt" and the URL handed to the browser.
#
# The solution comes from the program's test-only hook: with
# PIXELSIFTER_SOLUTION_FILE set, it writes every repaired board to that file. The
# browser is a stand-in xdg-open on PATH that writes down the URL it is given.
# Usage: besttimes.sh path/to/pixelsifter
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
# Ends a child: politely first, then for sure, so that the test never hangs.
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 30); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  [[ -n "$game_pid" ]] && stop "$game_pid"
  [[ -n "$xvfb_pid" ]] && stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [[ -f "$work/game.log" ]] && sed 's/^/  game: /' "$work/game.log"
  exit 1
}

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

# The stand-in browser.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\$1" >>"$work/browser.log"
STANDIN
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

mkdir "$work/run"
cd "$work/run"
PIXELSIFTER_SOLUTION_FILE="$work/solution" "$program" >"$work/game.log" 2>&1 &
game_pid=$!

# Waits for a top-level window with exactly this title; prints its id.
waitwindow() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

window=$(waitwindow Pixelsifter) || fail "no window titled Pixelsifter"
for _ in $(seq 100); do
  [[ -f "$work/solution" ]] && break
  sleep 0.1
done
[[ -f "$work/solution" ]] || fail "the program wrote no solution to PIXELSIFTER_SOLUTION_FILE"
read -r _ level _ width _ height _ <"$work/solution"
[[ "$level $width $height" == "0 6 6" ]] || fail "not a Beginner board: $(head -n1 "$work/solution")"
mapfile -t rows < <(tail -n +2 "$work/solution")

geometry() {  # x y width height of a window
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}
settle() {
  local last="" now
  for _ in $(seq 50); do
    now=$(geometry "$window")
    [[ "$now" == "$last" ]] && return 0
    last=$now
    sleep 0.2
  done
}
settle
read -r wx wy ww wh <<<"$(geometry "$window")"

# The client area starts below the menu bar: find it by the status strip's
# groove (white background rows, the strip's grey, its dark groove below).
findclienttop() {
  import -window root "$work/shot.png"
  /usr/bin/convert "$work/shot.png" -crop "1x90+$((wx + ww - 30))+$wy" -depth 8 txt:- |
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
  clienttop=$(findclienttop) && break
  sleep 0.1
done
[[ -n "$clienttop" ]] || fail "no status strip found in the window"
menuheight=$((clienttop - wy))

# Clear every empty cell; cell (x, y) starts at client (7 + 19x, 53 + 19y).
empties=0
for ((y = 0; y < height; y++)); do
  for ((x = 0; x < width; x++)); do
    [[ "${rows[y]:x:1}" == "." ]] || continue
    xdotool mousemove --window "$window" $((7 + 19 * x + 9)) $((menuheight + 53 + 19 * y + 9)) click 1
    empties=$((empties + 1))
  done
done
((empties > 0)) || fail "the board has no empty cell"

# The time beats the first record of 999 seconds: the name dialog asks.
namedialog=$(waitwindow "High Score") || fail "no \"High Score\" dialog after the win"
xdotool windowfocus --sync "$namedialog"
xdotool type --delay 20 "Tester"  # the proposed name is selected, so this replaces it
xdotool key Return

# The upload box is ticked at first: the confirmation comes, and OK opens the browser.
confirmation=$(waitwindow "Upload time") || fail "no upload confirmation"
xdotool search --name '^High Score$' >/dev/null || fail "the name dialog closed before the upload"
xdotool windowfocus --sync "$confirmation"
xdotool key Return

table=$(waitwindow "High Scores") || fail "no \"High Scores\" table after the name"
[[ ! -e hiscores.dat ]] || fail "hiscores.dat was written before the table closed"
# The table stands centred over the main window, but not off the screen's top
# or left edge: it is wider than a Beginner game.
read -r tx ty tw th <<<"$(geometry "$table")"
read -r wx wy ww wh <<<"$(geometry "$window")"
centredx=$((wx + (ww - tw) / 2)); ((centredx < 0)) && centredx=0
centredy=$((wy + (wh - th) / 2)); ((centredy < 0)) && centredy=0
((tx - centredx >= -2 && tx - centredx <= 2 && ty - centredy >= -2 && ty - centredy <= 2)) ||
  fail "the table stands at $tx, $ty, not centred over the game at $centredx, $centredy"
xdotool windowfocus --sync "$table"
xdotool key Return

for _ in $(seq 50); do
  [[ -f hiscores.dat ]] && break
  sleep 0.1
done
[[ -f hiscores.dat ]] || fail "no hiscores.dat after the table closed"
mapfile -t lines < <(tr -d '\r' <hiscores.dat)
[[ ${#lines[@]} -eq 6 ]] || fail "hiscores.dat has ${#lines[@]} lines, not 6"
[[ "${lines[0]}" == "Tester" ]] || fail "the record holder is '${lines[0]}'"
[[ "${lines[1]}" =~ ^[0-9]+$ && ${lines[1]} -lt 999 ]] || fail "the recorded time is '${lines[1]}'"
[[ "${lines[*]:2}" == "Anonymous 999 Anonymous 999" ]] || fail "the other levels changed: ${lines[*]:2}"
[[ $(grep -c $'\r$' hiscores.dat) -eq 6 ]] || fail "hiscores.dat lines do not end with CR LF"

[[ -f lasturl.txt ]] || fail "no lasturl.txt after a confirmed upload"
url=$(cat lasturl.txt)
[[ "$url" == "http://times.pixelsifter.example/cgi-bin/uploadtime.cgi?name=Tester&a="*"&b="* ]] ||
  fail "lasturl.txt holds '$url'"
for _ in $(seq 50); do
  [[ -s "$work/browser.log" ]] && break
  sleep 0.1
done
[[ "$(cat "$work/browser.log" 2>/dev/null)" == "$url" ]] || fail "the browser was given '$(cat "$work/browser.log" 2>/dev/null)'"

kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 0 ]] || fail "the program ended with $status"
echo "PASS: Beginner won in ${lines[1]} s, name typed, upload confirmed, table shown, hiscores.dat and lasturl.txt written"
