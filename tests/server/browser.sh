#!/usr/bin/env bash
# The World Best Times in a real browser. A won game's upload link (the
# "lasturl.txt" of the game's end-to-end win) is pointed at a local server and
# opened in headless Chromium: the redirect lands on the table with the winner
# marked. Then the page is loaded again, its DOM checked and a screenshot taken
# (kept as browser-page.png in the test's directory for a look).
# Usage: browser.sh path/to/pixelsifter-e2e path/to/pixelsifter-times
set -euo pipefail

game=$(readlink -f "$1")
server=$(readlink -f "$2")
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")

if ! command -v chromium >/dev/null; then
  echo "SKIP: chromium is not installed (tools/install-deps.sh installs it)"
  exit 77
fi

work=$(mktemp -d)
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [[ -f "$work/server.log" ]] && sed 's/^/  server: /' "$work/server.log"
  exit 1
}

# A won game and its upload link.
status=0
bash "$here/../e2e/besttimes.sh" "$game" "$work/lasturl.txt" >"$work/game.txt" 2>&1 || status=$?
[[ $status -eq 77 ]] && { cat "$work/game.txt"; exit 77; }
[[ $status -eq 0 ]] || fail "the game's win test failed: $(cat "$work/game.txt")"
url=$(cat "$work/lasturl.txt")
[[ "$url" =~ ^http://[^/]+(/cgi-bin/uploadtime\.cgi\?name=Tester\&a=[0-9]+\&b=-?[0-9]+)$ ]] ||
  fail "lasturl.txt holds '$url'"
path=${BASH_REMATCH[1]}

"$server" --listen 127.0.0.1:0 --database "sqlite:$work/times.db" >"$work/banner" 2>"$work/server.log" &
server_pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/banner")
  [[ -n "$port" ]] && break
  sleep 0.1
done
[[ -n "$port" ]] || fail "the server did not start"
base="http://127.0.0.1:$port"

# Chromium as these machines allow it: no sandbox as root, nothing fetched from
# outside, a profile of its own. Bounded in time.
browse() {  # what-to-do... url
  timeout 60 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/profile" "$@" 2>>"$work/chromium.log"
}

browse --dump-dom "$base$path" >"$work/upload.html" || fail "chromium could not open the upload link"
grep -q '<tr class="mark" id="mark"><td class="n">1</td><td title="Tester"><bdi>Tester</bdi></td>' "$work/upload.html" ||
  fail "the upload did not land on the table with Tester marked: $(head -c 2000 "$work/upload.html")"
grep -q '<bdi>Tester</bdi> enters the Beginner table' "$work/upload.html" || fail "no notice of the new entry"

browse --dump-dom "$base/" >"$work/page.html" || fail "chromium could not open the page"
for heading in Beginner Intermediate Expert; do
  grep -q "<h2>$heading</h2>" "$work/page.html" || fail "the page has no $heading table"
done
grep -q '<th class="n">Rank</th><th>Name</th><th class="n">Seconds</th><th>Date</th>' "$work/page.html" ||
  fail "the Beginner table has no header row"
grep -q '<bdi>Tester</bdi>' "$work/page.html" || fail "Tester is not in the table"

browse --screenshot="$work/page.png" --window-size=800,600 --hide-scrollbars "$base/" >/dev/null ||
  fail "no screenshot"
[[ -s "$work/page.png" ]] || fail "the screenshot is empty"
# The classic grey face (#D4D0C8) fills the window behind the tables.
grey=$(/usr/bin/convert "$work/page.png" -format '%[pixel:p{21,60}]' info:)
[[ "$grey" == "srgb(212,208,200)" ]] || fail "the page is not grey at (21, 60) but $grey"
cp "$work/page.png" "$PWD/browser-page.png" 2>/dev/null || true

echo "PASS: the game's upload link put Tester in the table; page, DOM and screenshot checked"
