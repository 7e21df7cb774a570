#!/usr/bin/env bash
# F1 under Xvfb when the help cannot be shown: with no xdg-open on the PATH, and
# with a stand-in xdg-open that finds no program (exit 3), a box titled "Help"
# says so; with a stand-in that works, no box comes and
# the stand-in got the page; with one that takes three seconds and succeeds, no
# box either, and the game ends at once while it still runs.
# Usage: nobrowser.sh path/to/pixelsifter
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb

# A directory with a help page, so that F1 has something to open.
mkdir -p "$work/run/Pixelsifter-help" "$work/empty"
echo "<html></html>" >"$work/run/Pixelsifter-help/index.html"

standin() {  # directory, exit status, seconds to take
  mkdir -p "$1"
  cat >"$1/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened.log"
sleep $3
exit $2
STANDIN
  chmod +x "$1/xdg-open"
}
standin "$work/fails" 3 0
standin "$work/works" 0 0
standin "$work/slow" 0 3

# Starts the game with this PATH in the prepared directory, presses F1 and sets
# `box` to the help failure box's window id ("" when none came within 3 s).
pressf1() {  # PATH for the game
  rm -f "$work/opened.log" "$work/run/Pixelsifter.ini"
  cd "$work/run"
  env PATH="$1" "$program" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=$(waitwindow Pixelsifter) || fail "no window titled Pixelsifter"
  settle "$window"
  xdotool windowfocus --sync "$window"
  xdotool key F1
  box=""
  for _ in $(seq 30); do
    box=$(xdotool search --name '^Help$' 2>/dev/null | head -n1 || true)
    [[ -n "$box" ]] && break
    sleep 0.1
  done
}

# The box closes with Enter; then the game ends as usual. (Its owner is the main
# window: the headless help tests check that.)
expectbox() {  # what
  [[ -n "$box" ]] || fail "$1: no \"Help\" box after F1"
  xdotool windowfocus --sync "$box"
  xdotool key Return
  for _ in $(seq 30); do
    xdotool search --name '^Help$' >/dev/null 2>&1 || break
    sleep 0.1
  done
  ! xdotool search --name '^Help$' >/dev/null 2>&1 || fail "$1: the box did not close on Enter"
  end_program
}

pressf1 "$work/empty"
expectbox "no xdg-open"
[[ ! -e "$work/opened.log" ]] || fail "something was opened without xdg-open"

pressf1 "$work/fails"
expectbox "xdg-open exits 3"
[[ -s "$work/opened.log" ]] || fail "the failing stand-in was never started"

pressf1 "$work/works"
[[ -z "$box" ]] || fail "a box came although the browser opened the help"
[[ "$(cat "$work/opened.log")" == "file://$work/run/Pixelsifter-help/index.html" ]] ||
  fail "the stand-in got '$(cat "$work/opened.log")'"
end_program

pressf1 "$work/slow"
[[ -z "$box" ]] || fail "a box came for a slow opener that succeeded"
end_program

echo "PASS: F1 without xdg-open and with a failing one shows the box; a working or slow one shows none"
