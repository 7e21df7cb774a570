#!/usr/bin/env bash
# The name dialog's field and the desktop's clipboard, under Xvfb: a middle
# click pastes the text selected elsewhere (the primary selection), Ctrl+V the
# clipboard, the euro sign and the other letters of the names' code page are
# taken, typed or pasted, a letter the code page lacks is not, and Ctrl+C gives
# the name back to other programs in UTF-8. The record is kept in
# "hiscores.dat" in the code page (Windows-1252).
# Usage: names.sh path/to/pixelsifter-e2e
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
command -v xclip >/dev/null || { echo "SKIP: xclip is not installed (tools/install-deps.sh installs it)"; exit 77; }
start_xvfb
standin_browser

# xclip serves a selection until it has been pasted once (its check below
# included), or until the X server ends with the test.
offer() {  # selection, UTF-8 text
  printf '%s' "$2" | xclip -selection "$1" -loops 2 &
  for _ in $(seq 50); do
    [[ "$(timeout 2 xclip -selection "$1" -o 2>/dev/null || true)" == "$2" ]] && return 0
    sleep 0.1
  done
  fail "xclip did not take the $1 selection"
}

start_beginner_with_solution
measure_main_window "$window"
for ((y = 0; y < height; y++)); do
  for ((x = 0; x < width; x++)); do
    [[ "${rows[y]:x:1}" == "." ]] || continue
    xdotool mousemove --window "$window" $((7 + 19 * x + 9)) $((menuheight + 53 + 19 * y + 9)) click 1
  done
done
namedialog=$(waitwindow "High Score") || fail "no \"High Score\" dialog after the win"
xdotool windowfocus --sync "$namedialog"
xdotool key ctrl+a BackSpace

# The field spans the middle of the dialog, 20 to 80 of its 100 units across,
# its middle 39 of the dialog's 60 units above the bottom (two pixels a unit).
read -r dx dy dw dh <<<"$(geometry "$namedialog")"
offer primary "Mid"
xdotool mousemove $((dx + dw / 2)) $((dy + dh - 78)) click 2
offer clipboard "Zoë€ 1"
xdotool key End ctrl+v
xdotool type --delay 50 "€"
xdotool type --delay 50 "Ā"  # A with macron: not in the code page, so not taken
xdotool key ctrl+a ctrl+c
copied=""
for _ in $(seq 50); do
  copied=$(timeout 2 xclip -selection clipboard -o 2>/dev/null || true)
  [[ "$copied" == "MidZoë€ 1€" ]] && break
  sleep 0.1
done
[[ "$copied" == "MidZoë€ 1€" ]] || fail "Ctrl+C gave the desktop '$copied', not 'MidZoë€ 1€'"
xdotool key Return

confirmation=$(waitwindow "Upload time") || fail "no upload confirmation"
xdotool windowfocus --sync "$confirmation"
xdotool key Return
table=$(waitwindow "High Scores") || fail "no table after the name"
xdotool windowfocus --sync "$table"
xdotool key Return
for _ in $(seq 50); do
  [[ -f hiscores.dat ]] && break
  sleep 0.1
done
[[ -f hiscores.dat ]] || fail "no hiscores.dat after the table closed"
name=$(head -n1 hiscores.dat | tr -d '\r\n' | od -An -c | tr -s ' ')
expected=$(printf 'MidZo\xeb\x80 1\x80' | od -An -c | tr -s ' ')
[[ "$name" == "$expected" ]] || fail "the record's name is stored as$name, not as$expected"
end_program
echo "PASS: middle click, Ctrl+V, typing and Ctrl+C in the name field; the euro sign kept as byte 0x80"
