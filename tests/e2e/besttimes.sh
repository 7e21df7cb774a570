#!/usr/bin/env bash
# Wins a Beginner game of the real program under Xvfb and sets a best time as a
# player does: clears every empty cell, types a name into the "High Score" dialog,
# confirms the upload, closes the "High Scores" table, and finds "hiscores.dat",
# "lasturl.txt" and the URL handed to the browser.
#
# The solution comes from the test program pixelsifter-e2e (the game plus a board
# hand-over): with PIXELSIFTER_SOLUTION_FILE set, it writes every repaired board
# to that file. The browser is a stand-in xdg-open on PATH that writes down the URL it is given.
# Usage: besttimes.sh path/to/pixelsifter-e2e [copy-of-lasturl.txt]
# The second argument keeps a copy of "lasturl.txt" for a test of the server.
set -euo pipefail

program=$(readlink -f "$1")
urlcopy=${2:+$(readlink -f "$2")}
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

start_xvfb

standin_browser
start_beginner_with_solution

measure_main_window "$window"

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

# To a window manager the name dialog and the message boxes are modal dialogs
# of the main window.
modal_dialog_of_main() {  # window, what
  local props
  props=$(xprop -id "$1" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_STATE)
  grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$window")" <<<"$props" &&
    grep -q "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG" <<<"$props" &&
    grep -q "_NET_WM_STATE_MODAL" <<<"$props" || fail "$2 is not a modal dialog of the main window: $props"
}
modal_dialog_of_main "$namedialog" "the name dialog"
xdotool windowfocus --sync "$namedialog"
xdotool type --delay 20 "Tester"  # the proposed name is selected, so this replaces it
xdotool key Return

# The upload box is ticked at first: the confirmation comes, and OK opens the browser.
confirmation=$(waitwindow "Upload time") || fail "no upload confirmation"
modal_dialog_of_main "$confirmation" "the upload confirmation"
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

[[ -z "$urlcopy" ]] || cp lasturl.txt "$urlcopy"

end_program
echo "PASS: Beginner won in ${lines[1]} s, name typed, upload confirmed, table shown, hiscores.dat and lasturl.txt written"
