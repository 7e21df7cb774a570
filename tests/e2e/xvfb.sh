# What every end-to-end script needs: a private Xvfb display, the program started
# in a fresh directory on it, its windows found by title, the top of the main
# window's client area, and a clean-up that can never hang.
# Sourced by the scripts after `set -euo pipefail`, with `program` set to the
# program's absolute path.

for tool in Xvfb xdotool import /usr/bin/convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""

# Ends a child: politely first, then for sure, so that the test never hangs.
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 30); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  [[ -n "$game_pid" ]] && stop "$game_pid"
  [[ -n "$xvfb_pid" ]] && stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [[ -f "$work/game.log" ]] && sed 's/^/  game: /' "$work/game.log"
  exit 1
}

# A free display: Xvfb writes its number to the descriptor we give it.
start_xvfb() {
  # -noreset: a server that resets when its last client leaves can refuse the
  # next one for a moment. PIN (for example "taskset -c 0") pins the server.
  ${PIN:-} Xvfb -displayfd 3 -noreset -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local display=""
  for _ in $(seq 100); do
    display=$(head -n1 "$work/display" 2>/dev/null || true)
    [[ -n "$display" ]] && break
    sleep 0.1
  done
  [[ -n "$display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$display"
  export SDL_VIDEODRIVER=x11
  export DBUS_SESSION_BUS_ADDRESS=disabled:
}

# The program keeps its files in the directory it was started from: a fresh one,
# which becomes the script's working directory too. Arguments are NAME=value
# settings for the program's environment. PIN pins the program as it pins Xvfb.
start_program() {
  mkdir "$work/run"
  cd "$work/run"
  ${PIN:-} env "$@" "$program" >"$work/game.log" 2>&1 &
  game_pid=$!
}

# Waits for a top-level window with exactly this title to be on the screen
# (a window may exist a moment before it is mapped); prints its id.
waitwindow() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    if ! kill -0 "$game_pid" 2>/dev/null; then
      echo "the program ended while waiting for \"$1\"" >&2
      return 1
    fi
    sleep 0.1
  done
  return 1
}

# Waits until the program has handled every event sent to it so far: it sleeps
# in its wait for input (poll or select) and does not wake between two looks.
# A key typed right after a change of the keyboard focus may otherwise reach
# the program in one batch with the focus event, where the window layer takes
# a modifier pressed then for the desktop's restatement of a held key.
game_idle() {
  local last="" now call
  for _ in $(seq 250); do
    call=$(cut -d' ' -f1 "/proc/$game_pid/syscall" 2>/dev/null || true)
    [[ -n "$call" ]] || call=$(cat "/proc/$game_pid/wchan" 2>/dev/null || true)
    now=$(grep -h '_ctxt_switches' "/proc/$game_pid/status" 2>/dev/null | tr -d ' \t\n' || true)
    case "$call" in
      7 | 23 | 232 | 270 | 271 | 281 | *poll* | *select*) [[ -n "$now" && "$now" == "$last" ]] && return 0 ;;
    esac
    last=$now
    sleep 0.02
  done
  kill -0 "$game_pid" 2>/dev/null || fail "the program ended"
  fail "the program never went idle (in $(cat "/proc/$game_pid/wchan" 2>/dev/null || echo "?"))"
}

# Waits until the X keyboard focus is on this window and the program has taken
# in the change (see game_idle). Returns 1, and prints where the focus is, when
# it does not come.
focus_taken() {  # window
  for _ in $(seq 50); do
    if (($(xdotool getwindowfocus 2>/dev/null || echo 0) == $1)); then
      game_idle
      return 0
    fi
    sleep 0.1
  done
  echo "the keyboard focus is on \"$(xdotool getwindowfocus getwindowname 2>&1)\"" >&2
  return 1
}

geometry() {  # x y width height of a window
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# The layout fits the window to the board: wait until its size stops changing.
settle() {  # window
  local last="" now
  for _ in $(seq 50); do
    now=$(geometry "$1")
    [[ "$now" == "$last" ]] && return 0
    last=$now
    sleep 0.2
  done
}

shot() {
  import -window root "$work/shot.png"
}

# The menu bar sits above the client area, inside the window. Find the client's
# top by the status strip's groove: three white rows of the main window's
# background, then the strip's grey, then its dark groove six rows further down.
# Reads the window's place from wx, wy and ww.
findclienttop() {
  shot
  /usr/bin/convert "$work/shot.png" -crop "1x90+$((wx + ww - 30))+$wy" -depth 8 txt:- |
    sed -n 's/^0,\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\2,\3,\4/p' >"$work/column"
  mapfile -t colours <"$work/column"
  for ((y = 0; y + 9 < ${#colours[@]}; y++)); do
    if [[ ${colours[y]} == "255,255,255" && ${colours[y + 2]} == "255,255,255" &&
          ${colours[y + 3]} == "212,208,200" && ${colours[y + 9]} == "127,127,127" ]]; then
      echo $((wy + y))
      return 0
    fi
  done
  return 1
}

# Lets the main window settle and measures it: sets wx, wy, ww and wh to its
# place and size, clienttop to the screen row where its client area starts and
# menuheight to the client's offset below the window's top.
measure_main_window() {  # window
  settle "$1"
  read -r wx wy ww wh <<<"$(geometry "$1")"
  clienttop=""
  for _ in $(seq 50); do
    clienttop=$(findclienttop) && break
    sleep 0.1
  done
  [[ -n "$clienttop" ]] || fail "no status strip found in the window"
  menuheight=$((clienttop - wy))
}

# The desktop ends the program politely: it closes the main window, which saves.
# The program must end on its own and with status 0; one that does not end in
# 30 seconds fails the test, and the clean-up kills it.
end_program() {
  kill -TERM "$game_pid"
  for _ in $(seq 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    fail "the program did not end within 30 s of SIGTERM"
  fi
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [[ $status -eq 0 ]] || fail "the program ended with $status"
}

# A stand-in browser first on PATH: it writes each address it is given as a
# line of "$work/browser.log" and starts nothing.
standin_browser() {
  mkdir -p "$work/bin"
  cat >"$work/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\$1" >>"$work/browser.log"
STANDIN
  chmod +x "$work/bin/xdg-open"
  export PATH="$work/bin:$PATH"
}

# Starts the test program on a Beginner game and reads the board it wrote: sets
# `window` to the main window, `width` and `height` to the board's size and
# `rows` to the solution's rows ('#' a mine).
start_beginner_with_solution() {
  start_program PIXELSIFTER_SOLUTION_FILE="$work/solution"
  window=$(waitwindow Pixelsifter) || fail "no window titled Pixelsifter"
  for _ in $(seq 100); do
    [[ -f "$work/solution" ]] && break
    sleep 0.1
  done
  [[ -f "$work/solution" ]] || fail "the program wrote no solution to PIXELSIFTER_SOLUTION_FILE"
  read -r _ level _ width _ height _ <"$work/solution"
  [[ "$level $width $height" == "0 6 6" ]] || fail "not a Beginner board: $(head -n1 "$work/solution")"
  mapfile -t rows < <(tail -n +2 "$work/solution")
}
