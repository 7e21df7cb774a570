#!/usr/bin/env bash
# End-to-end test of the desktop backend: starts a private Xvfb, runs the test
# window, clicks and types into it with xdotool, and checks what the window
# procedure received and what a screenshot shows. Every check waits for its
# condition (a line of the program's output, a pixel of the screen) up to a
# deadline, never for a fixed time. Exit 77 means skipped.
set -uo pipefail

program=${1:?usage: sdl_backend_e2e.sh PROGRAM}

for tool in Xvfb xdotool import /usr/bin/convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  echo "--- program output"; cat "$work/out.log" 2>/dev/null
  echo "--- program errors"; cat "$work/err.log" 2>/dev/null
  exit 1
}

# A free display number, reported by Xvfb itself.
Xvfb -displayfd 3 -noreset -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.05
done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_VIDEODRIVER=x11
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset WAYLAND_DISPLAY

"$program" >"$work/out.log" 2>"$work/err.log" &
app_pid=$!

window=$(timeout 10 xdotool search --sync --onlyvisible --name '^core-e2e$' 2>/dev/null | head -n1)
[[ -n "$window" ]] || fail "the window did not appear"

# How many times the program has printed exactly this line.
count_lines() { grep -cx -- "$1" "$work/out.log"; }

# Waits until the program has printed the line at least N times (default 1).
expect_line() {  # line [N]
  local wanted=${2:-1}
  for _ in $(seq 200); do
    (($(count_lines "$1") >= wanted)) && return 0
    sleep 0.05
  done
  fail "expected the line '$1' (${wanted} times; seen $(count_lines "$1"))"
}

# Everything sent before it has been handled once the program reports a press
# on its own client area: X delivers the events in order.
barriers=0
barrier() {
  barriers=$((barriers + 1))
  xdotool mousemove --window "$window" 25 $((45 + barriers)) click 1
  expect_line "press core-e2e 25 $((25 + barriers)) 1"
}

pixel() { /usr/bin/convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info:; }

# Waits until the screen shows one of the colours at (x, y); a window is
# painted a moment after it is shown or changed.
expect_pixel() {  # x y what colour...
  local x=$1 y=$2 what=$3 seen=""
  shift 3
  for _ in $(seq 50); do
    import -window root "$work/shot.png" || fail "no screenshot"
    seen=$(pixel "$x" "$y")
    for colour in "$@"; do
      [[ "$seen" == "$colour" ]] && return 0
    done
    sleep 0.1
  done
  fail "$what shows $seen"
}

# The window sits at (40, 30) with a 20-pixel menu bar above its client area:
# window position (25, 45) is client (25, 25); (115, 75) is the child's (15, 5).
expect_pixel $((40 + 20)) $((30 + 20 + 20)) "the painted square" "srgb(255,0,0)" "red"
xdotool mousemove --window "$window" 25 45 click 1
xdotool mousemove --window "$window" 115 75 click 1
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key a

expect_line "press core-e2e 25 25 1"
expect_line "press child 15 5 1"
expect_line "key core-e2e 0 0 65"
expect_line "char core-e2e 0 0 97"

expect_pixel $((40 + 120)) $((30 + 20 + 60)) "the child" "srgb(0,128,0)" "green"
expect_pixel $((40 + 200)) $((30 + 5)) "the menu bar" "srgb(212,208,200)"

# The child holds the capture from its press: a release far outside the window
# still reaches it, in its own client coordinates (screen (5, 5) is child
# (5 - 140, 5 - 100)).
xdotool mousemove --window "$window" 110 75 mousedown 1
expect_line "press child 10 5 1"
xdotool mousemove 5 5
expect_line "move child -135 -95 1"
xdotool mouseup 1
expect_line "release child -135 -95 0"

# A push button pressed and released outside the window pops up without a
# click; pressed and released on it, it clicks once. Its top-left corner is
# white while it is up and black while it is held.
button_x=$((40 + 170)) button_y=$((30 + 20 + 100))
xdotool mousemove --window "$window" $((170 + 30)) $((20 + 100 + 12)) mousedown 1
expect_pixel $button_x $button_y "the pressed button's corner" "srgb(0,0,0)" "black"
xdotool mousemove 700 500
xdotool mouseup 1
expect_pixel $button_x $button_y "the button released outside (it still looks held)" "srgb(255,255,255)" "white"
barrier
(($(count_lines "click 7") == 0)) || fail "the release outside the window clicked the button"
xdotool mousemove --window "$window" $((170 + 30)) $((20 + 100 + 12)) click 1
expect_line "click 7"
barrier
(($(count_lines "click 7") == 1)) || fail "one click on the button clicked $(count_lines "click 7") times"

# Alt+F opens the File menu's popup below the bar, its first item highlighted;
# two Escapes close it again.
xdotool key alt+f
expect_pixel $((40 + 5)) $((30 + 20 + 8)) "the open menu's first item" "srgb(10,36,106)"
xdotool key Escape Escape
expect_pixel $((40 + 5)) $((30 + 20 + 8)) "after Escape the menu still" "srgb(255,255,255)" "white"

# The desktop asking the program to end arrives as WM_CLOSE: it ends cleanly.
kill -TERM "$app_pid"
code=0
wait "$app_pid" || code=$?
app_pid=""
[[ $code -eq 0 ]] || fail "the program ended with code $code"
grep -qx "destroyed" "$work/out.log" || fail "the window was not destroyed"

# Losing the display ends the program rather than leaving it spinning.
"$program" >"$work/out.log" 2>"$work/err.log" &
app_pid=$!
timeout 10 xdotool search --sync --onlyvisible --name '^core-e2e$' >/dev/null 2>&1 || fail "the window did not appear again"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$app_pid" 2>/dev/null; then
  kill -KILL "$app_pid"
  fail "the program kept running after its display went away"
fi
wait "$app_pid" 2>/dev/null
app_pid=""
echo "PASSED"
