# A real window manager on the test's Xvfb display, for the tests of how the
# program lives on a desktop. Sourced after xvfb.sh, once start_xvfb has run.
# With PIN set (for example PIN="taskset -c 0"), openbox runs under it too.

if ! command -v openbox >/dev/null; then
  echo "SKIP: openbox is not installed (tools/install-deps.sh installs it)"
  exit 77
fi

openbox_pid=""
PIN=${PIN:-}

# Starts openbox and waits until it manages the screen (it then sets
# _NET_SUPPORTING_WM_CHECK on the root window).
start_openbox() {
  # The system's default configuration (Alt+F4 closes), whatever the user has.
  XDG_CONFIG_HOME="$work/config" $PIN openbox --sm-disable >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
}

stop_openbox() {
  [[ -n "$openbox_pid" ]] && stop "$openbox_pid"
  openbox_pid=""
}

# The ids of the managed windows, bottom first, in decimal.
stacking() {
  xprop -root -notype _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //; s/,//g' |
    tr ' ' '\n' | while read -r id; do [[ -n "$id" ]] && echo $((id)); done
}

# A window's atom-valued or window-valued property, as xprop prints it.
property() {  # window, property name
  xprop -id "$1" -notype "$2" 2>/dev/null | sed 's/^[^=:]*[=:] *//'
}
