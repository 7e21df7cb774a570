#!/usr/bin/env bash
# The game under xfwm4 (Xfce's window manager, which shows a window's icon in
# its title bar and hides the buttons a window does not allow): the main
# window, the best-times table and the version dialog each carry the game's
# icon in 16 x 16 and 32 x 32 and allow no maximising and no resizing.
# Usage: desktop_xfwm4.sh path/to/pixelsifter
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
for tool in xfwm4 dbus-daemon xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"; exit 77; }
done

start_xvfb
# xfwm4 reads its settings over a session bus: one of its own, ended with the
# test (the settings service it starts ends with the bus). The game keeps
# DBUS_SESSION_BUS_ADDRESS=disabled: from start_xvfb.
wm_pid=""
bus_pid=""
trap '[[ -n "$wm_pid" ]] && stop "$wm_pid"; [[ -n "$bus_pid" ]] && kill "$bus_pid" 2>/dev/null; cleanup' EXIT
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/buspid"
bus_pid=$(cat "$work/buspid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus") NO_AT_BRIDGE=1 xfwm4 --compositor=off >"$work/xfwm4.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "xfwm4 did not start: $(cat "$work/xfwm4.log")"

start_program
window=$(waitwindow Pixelsifter) || fail "no window titled Pixelsifter"
settle "$window"

property() { xprop -id "$1" -notype "$2" 2>/dev/null | sed 's/^[^=:]*[=:] *//'; }

# What xfwm4 offers for a window, once it has managed it.
offers_no_maximise() {  # window, what
  local actions=""
  for _ in $(seq 30); do
    actions=$(property "$1" _NET_WM_ALLOWED_ACTIONS)
    [[ "$actions" == *CLOSE* ]] && break
    sleep 0.1
  done
  [[ "$actions" == *CLOSE* ]] || fail "$2: xfwm4 did not manage it ($actions)"
  [[ "$actions" != *MAXIMIZE* && "$actions" != *RESIZE* ]] || fail "$2: xfwm4 allows $actions"
}
has_icons() {  # window, what
  local icons sizes
  icons=$(xprop -id "$1" -notype 32c _NET_WM_ICON | tr -d ' ' | cut -d= -f2)
  sizes=$(awk -F, '{ i = 1; while (i < NF) { w = $i; h = $(i + 1); printf "%sx%s ", w, h; i += 2 + w * h } }' <<<"$icons")
  [[ "$sizes" == "16x16 32x32 " ]] || fail "$2: the icons are '$sizes'"
}

has_icons "$window" "the main window"
offers_no_maximise "$window" "the main window"

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key F12
table=$(waitwindow "High Scores") || fail "no best-times table"
has_icons "$table" "the best-times table"
offers_no_maximise "$table" "the best-times table"
xdotool windowfocus --sync "$table"
xdotool key Return
for _ in $(seq 30); do
  xdotool search --onlyvisible --name '^High Scores$' >/dev/null 2>&1 || break
  sleep 0.1
done

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key alt+h v
version=$(waitwindow "Version Information") || fail "no version dialog"
has_icons "$version" "the version dialog"
offers_no_maximise "$version" "the version dialog"
xdotool windowfocus --sync "$version"
xdotool key Escape

end_program
echo "PASS: under xfwm4 the main window and the dialogs carry the icon and offer no maximise"
