#!/usr/bin/env bash
# Without a window manager the game keeps the keyboard focus where a player
# expects it: back on the main window when a dialog closes, and on the main
# window again when it is clicked after another program had the focus.
# Usage: desktop_focus.sh path/to/pixelsifter
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
command -v xmessage >/dev/null || { echo "SKIP: xmessage is not installed"; exit 77; }

start_xvfb
start_program
window=$(waitwindow Pixelsifter) || fail "no window titled Pixelsifter"
settle "$window"
helper_pid=""
trap '[[ -n "$helper_pid" ]] && stop "$helper_pid"; cleanup' EXIT

# The game's menu popups on the screen now (unmanaged windows without a title).
popups() {
  local id
  for id in $(xdotool search --all --pid "$game_pid" --onlyvisible --name '^$' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q "Override Redirect State: yes" && echo "$id"
  done
  return 0
}

# Alt+H, typed to whatever has the focus, must open the game's Help menu.
keys_reach_the_game() {  # when
  xdotool key alt+h
  for _ in $(seq 30); do
    [[ -n "$(popups)" ]] && break
    sleep 0.1
  done
  [[ -n "$(popups)" ]] ||
    fail "$1: Alt+H opened no menu (the focus is on \"$(xdotool getwindowfocus getwindowname 2>&1)\")"
  xdotool key Escape Escape
  for _ in $(seq 30); do
    [[ -z "$(popups)" ]] && return 0
    sleep 0.1
  done
  fail "$1: the menu did not close on Escape"
}

xdotool windowfocus --sync "$window"
keys_reach_the_game "at the start"

# A dialog closed with Escape hands the focus back to the main window.
xdotool key alt+h v
waitwindow "Version Information" >/dev/null || fail "no version dialog"
sleep 0.3
xdotool key Escape
for _ in $(seq 30); do
  xdotool search --name '^Version Information$' >/dev/null 2>&1 || break
  sleep 0.1
done
sleep 0.3
keys_reach_the_game "after the version dialog closed"

# So does the best-times table closed by a click on its OK button (template
# units (120, 60) to (150, 73), at 10-point base units of 8 x 15 pixels).
xdotool key F12
table=$(waitwindow "High Scores") || fail "no best-times table"
sleep 0.3
xdotool mousemove --window "$table" $((135 * 8 / 4)) $((66 * 15 / 8)) click 1
for _ in $(seq 30); do
  xdotool search --name '^High Scores$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --name '^High Scores$' >/dev/null 2>&1 && fail "the click on OK did not close the table"
sleep 0.3
keys_reach_the_game "after the best-times table closed"

# Another program takes the focus; a click on the main window's margin takes
# it back.
xmessage -geometry +600+400 "another program" &
helper_pid=$!
other=$(waitwindow xmessage) || fail "xmessage did not appear"
xdotool windowfocus --sync "$other"
xdotool mousemove --window "$window" 2 $(( $(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p') - 3 )) click 1
sleep 0.3
keys_reach_the_game "after a click on the main window"

# With a dialog up, a click on the main window brings the dialog the focus,
# even when another program had it.
xdotool key alt+h v
version=$(waitwindow "Version Information") || fail "no version dialog"
sleep 0.3
xdotool windowfocus --sync "$other"
xdotool mousemove --window "$window" 2 $(( $(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p') - 3 )) click 1
for _ in $(seq 30); do
  (( $(xdotool getwindowfocus 2>/dev/null || echo 0) == version )) && break
  sleep 0.1
done
(( $(xdotool getwindowfocus 2>/dev/null || echo 0) == version )) ||
  fail "a click on the main window left the focus on \"$(xdotool getwindowfocus getwindowname 2>&1)\", not on its dialog"
xdotool key Escape
for _ in $(seq 30); do
  xdotool search --name '^Version Information$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --name '^Version Information$' >/dev/null 2>&1 && fail "Escape did not close the dialog"

stop "$helper_pid"
helper_pid=""
end_program
echo "PASS: the focus comes back after a dialog closes and on a click"
