#!/usr/bin/env bash
# A best time whose upload no browser can take, under Xvfb: the stand-in
# xdg-open finds no program (exit 3). When it says so within a moment, the box
# comes while the "High Score" dialog is still open, stands over it, and says in
# the player's words that the address is kept in "lasturl.txt"; the table comes
# after it. When it says so only after the name dialog has gone, the box stands
# over the window open then, the best-times table.
# Usage: uploadfailure.sh path/to/pixelsifter-e2e
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb

failing_browser() {  # seconds it takes to give up
  mkdir -p "$work/bin"
  cat >"$work/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\$1" >>"$work/browser.log"
sleep $1
exit 3
STANDIN
  chmod +x "$work/bin/xdg-open"
  case ":$PATH:" in *":$work/bin:"*) ;; *) export PATH="$work/bin:$PATH" ;; esac
}

# Wins a Beginner game, types a name and confirms the upload; sets namedialog.
win_and_confirm() {
  rm -rf "$work/run" "$work/solution" "$work/browser.log"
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
  xdotool type --delay 20 "Tester"
  xdotool key Return
  local confirmation
  confirmation=$(waitwindow "Upload time") || fail "no upload confirmation"
  xdotool windowfocus --sync "$confirmation"
  xdotool key Return
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Upload time$' 2>/dev/null | grep -qx "$confirmation" || return 0
    sleep 0.1
  done
  fail "the confirmation did not close"
}

# Waits for the failure box (an "Upload time" box after the confirmation) and
# checks its words; sets box.
await_failure_box() {  # seconds to wait
  box=""
  for _ in $(seq $(($1 * 10))); do
    box=$(xdotool search --onlyvisible --name '^Upload time$' 2>/dev/null | head -n1 || true)
    [[ -n "$box" ]] && break
    sleep 0.1
  done
  [[ -n "$box" ]] || fail "no box said that the upload failed"
}

owner_of() {
  xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p'
}

# The opener gives up at once: the box comes while the name dialog is open.
failing_browser 0.3
win_and_confirm
await_failure_box 5
xdotool search --onlyvisible --name '^High Score$' >/dev/null || fail "the name dialog closed before the box came"
! xdotool search --onlyvisible --name '^High Scores$' >/dev/null 2>&1 || fail "the table came before the box"
[[ "$(owner_of "$box")" == "$(printf '0x%x' "$namedialog")" ]] ||
  fail "the box stands over $(owner_of "$box"), not over the name dialog $(printf '0x%x' "$namedialog")"
# (Its words are pixels here; the headless upload tests read them.)
xdotool windowfocus --sync "$box"
xdotool key Return
table=$(waitwindow "High Scores") || fail "no table after the box"
[[ "$(cat lasturl.txt)" == "$(cat "$work/browser.log")" ]] || fail "lasturl.txt does not hold the address handed over"
xdotool windowfocus --sync "$table"
xdotool key Return
end_program

# The opener gives up late, after the name dialog: the box stands over the table.
failing_browser 4
win_and_confirm
table=$(waitwindow "High Scores") || fail "no table while the opener was still trying"
await_failure_box 10
[[ "$(owner_of "$box")" == "$(printf '0x%x' "$table")" ]] ||
  fail "a late box stands over $(owner_of "$box"), not over the table $(printf '0x%x' "$table")"
xdotool windowfocus --sync "$box"
xdotool key Return
xdotool windowfocus --sync "$table"
xdotool key Return
end_program

echo "PASS: a failed upload is told over the name dialog while it is open, a late failure over the table"
