#!/usr/bin/env bash
# Two games in one directory, the real program twice under Xvfb: both start with
# the same "hiscores.dat" (a record of 500 s on Beginner). The second started
# wins first and records its time under a name; the first, won later, took
# longer: its time no longer beats the record on the disk, so it asks for no
# name, and the better time stays. (A game that judged the time against the
# table it loaded at start would record the slower time over the faster one.)
#
# The solution comes from the test program pixelsifter-e2e, which writes each
# board to PIXELSIFTER_SOLUTION_FILE.
# Usage: twogames_e2e.sh path/to/pixelsifter-e2e
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xvfb.sh"

pids=()
trap 'for pid in "${pids[@]}"; do stop "$pid"; done; cleanup' EXIT

start_xvfb
mkdir "$work/run"
cd "$work/run"
printf 'Old\r\n500\r\nAnonymous\r\n999\r\nAnonymous\r\n999\r\n' >hiscores.dat
# Beginner, upload off: a record asks for the name and shows the table only.
printf 'Pixelsifter 14\r\n0 0 0 0 10 5 20 0\r\n' >Pixelsifter.ini

# A window of this process with exactly this title, on the screen.
window_of() {  # pid title
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --all --pid "$1" --onlyvisible --name "^$2\$" 2>/dev/null | head -n1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Starts a game placed at screen column `left`; sets window_NAME, rows_NAME
# (the solution's rows, '#' a mine) and pid_NAME.
start_game() {  # name left
  local name=$1 pid window
  env PIXELSIFTER_SOLUTION_FILE="$work/solution-$name" "$program" >"$work/game-$name.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  window=$(window_of "$pid" Pixelsifter) || fail "game $name showed no window"
  for _ in $(seq 100); do
    [[ -s "$work/solution-$name" ]] && break
    sleep 0.1
  done
  local level width height
  read -r _ level _ width _ height _ <"$work/solution-$name" || fail "game $name wrote no solution"
  [[ "$level $width $height" == "0 6 6" ]] || fail "game $name is not on a Beginner board"
  xdotool windowmove --sync "$window" "$2" 0
  eval "pid_$name=$pid window_$name=$window"
  mapfile -t "rows_$name" < <(tail -n +2 "$work/solution-$name")
}

# Clears every empty cell of the game's board: the last one wins the game.
win() {  # name
  local window rows
  eval "window=\$window_$1"
  eval "rows=(\"\${rows_$1[@]}\")"
  game_pid=$(eval "echo \$pid_$1")
  measure_main_window "$window"
  for ((y = 0; y < 6; y++)); do
    for ((x = 0; x < 6; x++)); do
      [[ "${rows[y]:x:1}" == "." ]] || continue
      xdotool mousemove --window "$window" $((7 + 19 * x + 9)) $((menuheight + 53 + 19 * y + 9)) click 1
    done
  done
}

start_game first 0
start_game second 400

# The second game wins first and records its time.
win second
dialog=$(window_of "$pid_second" "High Score") || fail "the second game asked for no name after its win"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "Second"
xdotool key Return
table=$(window_of "$pid_second" "High Scores") || fail "the second game showed no table"
xdotool windowfocus --sync "$table"
xdotool key Return
for _ in $(seq 50); do
  grep -q '^Second' hiscores.dat && break
  sleep 0.1
done
mapfile -t recorded < <(tr -d '\r' <hiscores.dat)
[[ "${recorded[0]}" == "Second" && ${recorded[1]} -lt 500 ]] ||
  fail "the second game recorded '${recorded[*]}'"

# The first game wins later, in more time than the record now on the disk.
win first
# Once the game has handled the winning click, a name dialog would be up.
game_idle
if xdotool search --all --pid "$pid_first" --onlyvisible --name '^High Score$' >/dev/null 2>&1; then
  fail "the first game asked for a name although its time does not beat the record on the disk"
fi
for name in first second; do
  game_pid=$(eval "echo \$pid_$name")
  end_program
done
mapfile -t final < <(tr -d '\r' <hiscores.dat)
[[ "${final[*]}" == "${recorded[*]}" ]] || fail "the better time was replaced: '${final[*]}', was '${recorded[*]}'"
echo "PASS: the later, slower win left the better time of the other game (${recorded[1]} s) in hiscores.dat"
