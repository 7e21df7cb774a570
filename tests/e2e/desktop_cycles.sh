#!/usr/bin/env bash
# Opens and closes the game's menus and dialogs over and over, at a player's
# pace, the way that used to end the program with an X error: a menu opened
# with Alt+H, left open a moment, closed with two Escapes; the version dialog
# closed by Escape, by its OK button and by the window manager's close; the
# best-times table (F12) opened and closed; F2 with its progress dialog. The
# game must still be alive at the end, close on Alt+F4 with status 0 and have
# saved its settings. Every round promised must run: the script says how many
# ran, and fails when a busy machine lets fewer than ROUNDS run within its time
# bound (TIME_BOUND seconds, 170 by default, inside the test's own timeout).
#
# Usage: desktop_cycles.sh path/to/pixelsifter openbox|bare pinned|free ROUNDS PAUSE
#   openbox   under the openbox window manager; bare: no window manager
#   pinned    X server, window manager, game and xdotool all on core 0, where
#             the races show most
#   ROUNDS    rounds of the cycle list below; PAUSE: seconds a menu stays open
set -euo pipefail

program=$(readlink -f "$1")
manager=$2
[[ "$3" == pinned ]] && export PIN="taskset -c 0"
rounds=$4
pause=$5
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/openbox.sh"

xdo() { $PIN xdotool "$@"; }

start_xvfb
[[ "$manager" == openbox ]] && start_openbox
start_program
window=$(waitwindow Pixelsifter) || fail "no window titled Pixelsifter"
settle "$window"

alive() {
  kill -0 "$game_pid" 2>/dev/null || { wait "$game_pid" || true; game_pid=""; fail "the game died during $1"; }
}

# Gives the main window the keyboard focus the way the desktop does, and
# waits until the game has taken in the change: a key typed in the same
# instant could reach it in one batch with the focus event (see game_idle).
focus_main() {
  if [[ "$manager" == openbox ]]; then
    xdo windowactivate --sync "$window" 2>/dev/null || true
  else
    xdo windowfocus --sync "$window" 2>/dev/null || true
  fi
  focus_taken "$window" || fail "the main window did not get the keyboard focus"
}

# Waits until no window with this title is left.
gone() {  # title
  for _ in $(seq 50); do
    xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "\"$1\" did not close"
}

# Waits for a window of ours with this title; sets `dialog` to it.
dialog_up() {  # title
  dialog=$(waitwindow "$1") || {
    alive "the wait for \"$1\""
    fail "no \"$1\" window (the keyboard focus is on \"$(xdotool getwindowfocus getwindowname 2>&1)\")"
  }
}

# The game's menu popups on the screen now (unmanaged windows without a title).
popups() {
  local id
  for id in $(xdotool search --all --pid "$game_pid" --onlyvisible --name '^$' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q "Override Redirect State: yes" && echo "$id"
  done
  return 0
}

# Alt+H opens the Help menu: waits until its popup is on the screen. Also the
# first Alt+H after the window manager closed a dialog on Alt+F4: the manager
# took the F4 and the focus moved while the Alt was down, which is no Alt
# tapped alone, so the game is not left in menu mode to spend this Alt+H.
after_manager_close=false
menu_shown() {  # tenths of a second to wait
  for _ in $(seq "$1"); do
    [[ -n "$(popups)" ]] && return 0
    sleep 0.1
  done
  return 1
}
help_menu() {
  # As a person types it: the Alt is let go once the menu is open and the game
  # has taken in the move of the focus (see desktop_focus.sh).
  xdo keydown alt key h
  menu_shown 50 && game_idle
  xdo keyup alt
  local when=""
  $after_manager_close && when=" right after the window manager closed a dialog"
  after_manager_close=false
  menu_shown 10 || {
    alive "the wait for the Help menu"
    fail "Alt+H$when opened no menu (the keyboard focus is on \"$(xdotool getwindowfocus getwindowname 2>&1)\")"
  }
}

menu_cycle() {
  focus_main
  help_menu
  sleep "$pause"  # a player's look at the open menu
  xdo key Escape
  xdo key Escape
  for _ in $(seq 50); do
    [[ -z "$(popups)" ]] && return 0
    sleep 0.1
  done
  fail "the menu did not close on two Escapes"
}

version_cycle() {  # how: Escape, OK or close
  focus_main
  # V once the menu is open: typed at once behind Alt+H it may come before
  # the menu it chooses from.
  help_menu
  game_idle
  xdo key v
  dialog_up "Version Information"
  case "$1" in
    Escape) xdo windowfocus --sync "$dialog" 2>/dev/null || true; xdo key Escape ;;
    OK) xdo windowfocus --sync "$dialog" 2>/dev/null || true; xdo key Return ;;
    close)
      # The window manager's close: Alt+F4 under openbox; the layer's own
      # Alt+F4 without one.
      xdo windowfocus --sync "$dialog" 2>/dev/null || true
      xdo key alt+F4
      [[ "$manager" == openbox ]] && after_manager_close=true ;;
  esac
  gone "Version Information"
}

table_cycle() {
  focus_main
  xdo key F12
  dialog_up "High Scores"
  xdo windowfocus --sync "$dialog" 2>/dev/null || true
  xdo key Return
  gone "High Scores"
}

# The game's windows on the screen; more xdotool commands may follow.
game_windows() {
  xdotool search --all --pid "$game_pid" --onlyvisible --name '' "$@" 2>/dev/null
}

# Waits until the main window is the game's only window on the screen. A new
# board's check may keep its progress dialog up for a while on a busy core, and
# a key typed meanwhile belongs to that dialog, not to the main window.
only_main_window_left() {  # what may still be open
  for _ in $(seq 100); do
    (($(game_windows | wc -l) <= 1)) && return 0
    sleep 0.1
  done
  fail "$1 stayed open"
}

new_game_cycle() {
  focus_main
  xdo key F2
  sleep 0.3
  only_main_window_left "the new game's progress dialog"
}

deadline=$((SECONDS + ${TIME_BOUND:-170}))
done_rounds=0
for ((round = 1; round <= rounds; round++)); do
  for step in "menu_cycle" "version_cycle Escape" "menu_cycle" "version_cycle OK" "table_cycle" \
              "version_cycle close" "new_game_cycle"; do
    $step
    alive "round $round, $step"
  done
  done_rounds=$round
  ((SECONDS >= deadline)) && break
done
echo "rounds run: $done_rounds of $rounds"
((done_rounds == rounds)) ||
  fail "only $done_rounds of $rounds rounds ran within ${TIME_BOUND:-170} s (a busy machine?)"
sleep 0.5
alive "the last round"

# Alt+F4 on the main window: the game saves and ends with status 0.
focus_main
xdo key alt+F4
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "the game's windows: $(game_windows getwindowname %@ | tr '\n' ';')"
  fail "the game did not end on Alt+F4 (the focus is on \"$(xdotool getwindowfocus getwindowname 2>&1)\")"
fi
status=0
wait "$game_pid" || status=$?
game_pid=""
((status == 0)) || fail "the game ended with status $status"
[[ -f Pixelsifter.ini ]] || fail "no Pixelsifter.ini saved"
grep -q "X error" "$work/game.log" && echo "note: the game survived X errors: $(grep "X error" "$work/game.log")"
echo "PASS: $done_rounds of $rounds rounds of menus and dialogs ($manager, ${PIN:-not pinned}), Alt+F4 ended the game with its settings saved"
