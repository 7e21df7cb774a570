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

# Waits until the X keyboard focus is on this window and the game has taken in
# the change.
focus_on() {  # window, when
  focus_taken "$1" || fail "$2: the focus did not come"
}

# Waits until the game's Help menu popup is on the screen. When it does not
# come, a second Alt+H tells a lost key from a menu that cannot open at all;
# the test fails either way.
menu_shown() {
  for _ in $(seq 30); do
    [[ -n "$(popups)" ]] && return 0
    sleep 0.1
  done
  return 1
}
menu_open() {  # when
  menu_shown && return 0
  local focus second="a second Alt+H did not open it either"
  focus=$(xdotool getwindowfocus getwindowname 2>&1)
  xdotool key alt+h
  menu_shown && second="a second Alt+H opened it"
  fail "$1: Alt+H opened no menu (the focus is on \"$focus\"; $second)"
}

# Waits until no window with this title is left.
closed() {  # title, what failed
  for _ in $(seq 30); do
    xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "$2"
}

# Alt+H as a person types it: the Alt is held until the menu is open, has the
# keyboard focus, and the game has taken that in. Let go at once behind the H,
# the Alt would come up while the focus moves to the menu, between SDL's
# release of the keys held at the change and its restatement of those still
# down; the window layer then never sees it come up, keeps it held, and the
# next Alt+H opens nothing (1 to 6 runs in 100 on a busy machine).
alt_h() {  # when
  xdotool keydown alt key h
  menu_open "$1"
  for _ in $(seq 30); do
    popups | grep -qx -- "$(xdotool getwindowfocus 2>/dev/null)" && break
    sleep 0.1
  done
  game_idle
  xdotool keyup alt
}

# Alt+H, typed to whatever has the focus, must open the game's Help menu.
keys_reach_the_game() {  # when
  alt_h "$1"
  xdotool key Escape Escape
  for _ in $(seq 30); do
    [[ -z "$(popups)" ]] && return 0
    sleep 0.1
  done
  fail "$1: the menu did not close on Escape"
}

# The version dialog from the Help menu. The V is typed once the menu is open
# and the game idle: typed at once behind Alt+H it may reach the game before
# the menu it chooses from.
# Sets `version` to the dialog.
version_dialog() {  # when
  alt_h "$1"
  xdotool key v
  version=$(waitwindow "Version Information") || fail "$1: no version dialog"
}

xdotool windowfocus --sync "$window"
focus_on "$window" "at the start"
keys_reach_the_game "at the start"

# A dialog closed with Escape hands the focus back to the main window. A key
# reaches a window only once it has the focus: each step waits for that.
focus_on "$window" "after the menu closed"
version_dialog "after the first menu"
focus_on "$version" "the version dialog opened"
xdotool key Escape
closed "Version Information" "Escape did not close the version dialog"
focus_on "$window" "after the version dialog closed"
keys_reach_the_game "after the version dialog closed"

# So does the best-times table closed by a click on its OK button (template
# units (120, 60) to (150, 73), at 10-point base units of 8 x 15 pixels).
focus_on "$window" "after the menu closed"
xdotool key F12
table=$(waitwindow "High Scores") || fail "no best-times table"
focus_on "$table" "the best-times table opened"
xdotool mousemove --window "$table" $((135 * 8 / 4)) $((66 * 15 / 8)) click 1
closed "High Scores" "the click on OK did not close the table"
focus_on "$window" "after the best-times table closed"
keys_reach_the_game "after the best-times table closed"

# Another program takes the focus; a click on the main window's margin takes
# it back.
xmessage -geometry +600+400 "another program" &
helper_pid=$!
other=$(waitwindow xmessage) || fail "xmessage did not appear"
xdotool windowfocus --sync "$other"
margin_click() {
  xdotool mousemove --window "$window" 2 $(( $(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p') - 3 )) click 1
}
margin_click
focus_on "$window" "after a click on the main window"
keys_reach_the_game "after a click on the main window"

# With a dialog up, a click on the main window brings the dialog the focus,
# even when another program had it.
focus_on "$window" "after the menu closed"
version_dialog "before the click with a dialog up"
focus_on "$version" "the version dialog opened"
xdotool windowfocus --sync "$other"
margin_click
focus_on "$version" "a click on the main window with its dialog up"
xdotool key Escape
closed "Version Information" "Escape did not close the dialog"

stop "$helper_pid"
helper_pid=""
end_program
echo "PASS: the focus comes back after a dialog closes and on a click"
