#!/usr/bin/env bash
# The game as a window manager (openbox) sees it: the main window offers no
# maximise and no resizing, and keeps saying so when the layout changes its
# size; it carries its icon in 16 x 16 and 32 x 32, and so do the dialogs,
# which offer no maximise either; dialogs are modal dialogs,
# transient for the main window, and stay above it when it is clicked; menu
# popups are unmanaged and close when another program takes the focus, when
# the main window moves or is minimised and when a click lands outside them.
# Usage: desktop_wm.sh path/to/pixelsifter
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/openbox.sh"
command -v xmessage >/dev/null || { echo "SKIP: xmessage is not installed"; exit 77; }

start_xvfb
start_openbox
start_program
window=$(waitwindow Pixelsifter) || fail "no window titled Pixelsifter"
settle "$window"
helper_pid=""
trap '[[ -n "$helper_pid" ]] && stop "$helper_pid"; cleanup' EXIT

activate() { xdotool windowactivate --sync "$1" 2>/dev/null || true; }

# --- The main window: a fixed size, and both icon sizes.
fixed_size() {  # what: the size hints say min = max = the window's size
  local hints width height
  read -r _ _ width height <<<"$(geometry "$window")"
  hints=$(xprop -id "$window" WM_NORMAL_HINTS)
  grep -q "program specified minimum size: $width by $height" <<<"$hints" &&
    grep -q "program specified maximum size: $width by $height" <<<"$hints" ||
    fail "$1: size hints are not ${width}x$height both ways: $hints"
  local actions
  actions=$(property "$window" _NET_WM_ALLOWED_ACTIONS)
  [[ "$actions" != *MAXIMIZE* && "$actions" != *RESIZE* ]] || fail "$1: openbox allows $actions"
}
fixed_size "at the start"
activate "$window"
xdotool key F5
for _ in $(seq 50); do
  read -r _ _ nw _ <<<"$(geometry "$window")"
  ((nw > 250)) && break
  sleep 0.1
done
settle "$window"
fixed_size "after Expert"

# _NET_WM_ICON: width, height, pixels; for each size.
has_icons() {  # window, what
  local icons sizes
  icons=$(xprop -id "$1" -notype 32c _NET_WM_ICON | tr -d ' ' | cut -d= -f2)
  sizes=$(awk -F, '{ i = 1; while (i < NF) { w = $i; h = $(i + 1); printf "%sx%s ", w, h; i += 2 + w * h } }' <<<"$icons")
  [[ "$sizes" == "16x16 32x32 " ]] || fail "$2: the icons are '$sizes'"
}
has_icons "$window" "the main window"

# --- Dialogs.
dialog_properties() {  # dialog, title
  local transient type state
  transient=$(property "$1" WM_TRANSIENT_FOR)
  [[ "$transient" == "window id # $(printf '0x%x' "$window")" ]] || fail "$2: WM_TRANSIENT_FOR is '$transient'"
  type=$(property "$1" _NET_WM_WINDOW_TYPE)
  [[ "$type" == _NET_WM_WINDOW_TYPE_DIALOG ]] || fail "$2: type $type"
  state=$(property "$1" _NET_WM_STATE)
  [[ "$state" == *_NET_WM_STATE_MODAL* ]] || fail "$2: state $state"
  has_icons "$1" "$2"
  local actions
  actions=$(property "$1" _NET_WM_ALLOWED_ACTIONS)
  [[ "$actions" != *MAXIMIZE* && "$actions" != *RESIZE* ]] || fail "$2: openbox allows $actions"
}

# A click on the main window leaves the modal dialog on top, with the focus.
stays_on_top() {  # dialog, title
  xdotool mousemove --window "$window" 60 100 click 1
  sleep 0.5
  local top
  top=$(stacking | tail -n1)
  ((top == $1)) || fail "$2: after a click on the main window the topmost client is $top, not the dialog $1"
  local focused
  focused=$(xdotool getwindowfocus 2>/dev/null || echo 0)
  ((focused == $1)) || fail "$2: the focus is on $focused, not on the dialog $1"
}

activate "$window"
xdotool key F12
table=$(waitwindow "High Scores") || fail "no best-times table"
sleep 0.3
dialog_properties "$table" "the best-times table"
stays_on_top "$table" "the best-times table"
xdotool key Return
sleep 0.3

activate "$window"
xdotool key alt+h v
version=$(waitwindow "Version Information") || fail "no version dialog"
sleep 0.3
dialog_properties "$version" "the version dialog"
stays_on_top "$version" "the version dialog"
xdotool key Escape
sleep 0.3

# --- Menus.
# The menu popups of the game that are on the screen now.
popups() {
  local id
  for id in $(xdotool search --all --pid "$game_pid" --onlyvisible --name '^$' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q "Override Redirect State: yes" && echo "$id"
  done
  return 0
}
menu_open() {
  activate "$window"
  xdotool key alt+h
  for _ in $(seq 30); do
    [[ -n "$(popups)" ]] && break
    sleep 0.1
  done
  [[ -n "$(popups)" ]] || fail "Alt+H showed no unmanaged popup"
  local type
  type=$(property "$(popups | head -n1)" _NET_WM_WINDOW_TYPE)
  [[ "$type" == _NET_WM_WINDOW_TYPE_POPUP_MENU ]] || fail "the menu popup's type is $type"
}
menu_closes() {  # how
  for _ in $(seq 30); do
    [[ -z "$(popups)" ]] && return 0
    sleep 0.1
  done
  fail "the menu stayed open when $1"
}

menu_open
xmessage -geometry +600+500 "another program" &
helper_pid=$!
other=$(waitwindow "xmessage") || fail "xmessage did not appear"
activate "$other"
menu_closes "another program took the focus"
stop "$helper_pid"
helper_pid=""

menu_open
read -r wx wy _ _ <<<"$(geometry "$window")"
xdotool windowmove "$window" $((wx + 40)) $((wy + 30))
menu_closes "the main window moved"

menu_open
xdotool mousemove 900 700 click 1   # the empty desktop
menu_closes "a click landed on the desktop"

menu_open
xdotool windowminimize --sync "$window"
menu_closes "the main window was minimised"
activate "$window"

end_program
echo "PASS: fixed size and both icons; dialogs transient, modal and on top; menus unmanaged and closed on focus loss, move, minimise and an outside click"
