#!/usr/bin/env bash
# The World Best Times page laid out by a real browser (headless Chromium) at
# 1280 px, at 400 px, and at 400 px on a doubled screen: nothing wider than the
# screen, the three tables' columns equally wide, every date and time on one
# line and whole, Seconds and Date on the screen, a long name cut with its
# whole self in the title, and a name holding a right-to-left override kept
# from turning the notice's own words around. A script added to a copy of the
# served page measures it inside a frame of the exact width (a headless window
# is at least 500 px wide) and posts its findings to the frame's parent; the
# screenshots stay in the test's directory (page-1280.png, page-400.png,
# page-400x2.png) for a look.
# Usage: pagelayout.sh path/to/pixelsifter-times
set -euo pipefail

server=$(readlink -f "$1")
if ! command -v chromium >/dev/null; then
  echo "SKIP: chromium is not installed (tools/install-deps.sh installs it)"
  exit 77
fi
if ! command -v sqlite3 >/dev/null; then
  echo "SKIP: sqlite3 is not installed"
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
  exit 1
}

"$server" --listen 127.0.0.1:0 --database "sqlite:$work/times.db" >"$work/banner" 2>"$work/server.log" &
server_pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/banner")
  [[ -n "$port" ]] && break
  sleep 0.1
done
[[ -n "$port" ]] || fail "the server did not start: $(cat "$work/server.log")"
base="http://127.0.0.1:$port"

# Beside the running server, as moderation would write: 150 Beginner times,
# a name of 29 wide letters on Intermediate, short ones on Expert, and a name
# that starts with U+202E (RIGHT-TO-LEFT OVERRIDE) at 22 seconds.
sqlite3 "$work/times.db" "
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 149)
  INSERT INTO times SELECT 0, CAST('player' || i AS BLOB), 20 + i * 6, 1765600000 + i * 3600 FROM n;
  INSERT INTO times VALUES (0, CAST(X'E280AE' || 'Evil' AS BLOB), 22, 1765600000),
    (1, CAST('WWWWWWWWWWWWWWWWWWWWWWWWWWWWW' AS BLOB), 999, 1765600000),
    (1, CAST('a' AS BLOB), 5, 1765600000), (2, CAST('b' AS BLOB), 7, 1765600000);" ||
  fail "cannot fill the database"

# The measuring script: one line per finding, "ok" when there is none.
cat >"$work/measure.js" <<'JS'
(function () {
  const problems = [];
  const width = window.innerWidth;
  if (document.documentElement.scrollWidth > width)
    problems.push('the page is ' + document.documentElement.scrollWidth + ' px wide on a ' + width + ' px screen');
  const tables = Array.from(document.querySelectorAll('table'));
  if (tables.length !== 3) problems.push(tables.length + ' tables, not 3');
  const widths = tables.map(t => Array.from(t.querySelectorAll('th')).map(th => Math.round(th.getBoundingClientRect().width)).join(','));
  if (new Set(widths).size !== 1) problems.push('column widths differ: ' + widths.join(' / '));
  for (const th of document.querySelectorAll('th')) {
    if (th.getBoundingClientRect().right > width + 0.5) problems.push('"' + th.textContent + '" is off the screen');
    if (th.scrollWidth > th.clientWidth) problems.push('the heading "' + th.textContent + '" is cut');
  }
  const lines = node => { const r = document.createRange(); r.selectNodeContents(node); return new Set(Array.from(r.getClientRects()).map(x => Math.round(x.top))).size; };
  for (const row of document.querySelectorAll('tbody tr')) {
    const cells = row.querySelectorAll('td');
    for (const i of [0, 2, 3]) {
      if (lines(cells[i]) !== 1) problems.push('"' + cells[i].textContent + '" breaks over lines');
      if (cells[i].scrollWidth > cells[i].clientWidth) problems.push('"' + cells[i].textContent + '" is cut');
    }
    const name = cells[1];
    if (name.getAttribute('title') !== name.textContent) problems.push('the title of "' + name.textContent + '" is not the name');
    if (lines(name) !== 1) problems.push('the name "' + name.textContent + '" breaks over lines');
  }
  const wide = Array.from(document.querySelectorAll('td[title^="WWWW"]'));
  if (wide.length !== 1) problems.push('the long name is missing');
  else if (width < 600 && !(wide[0].scrollWidth > wide[0].clientWidth && getComputedStyle(wide[0]).textOverflow === 'ellipsis'))
    problems.push('the long name is not cut with an ellipsis');
  // The notice: the override stays inside the name, the sentence reads on to its right.
  const notice = document.querySelector('p.notice');
  const bdi = notice && notice.firstElementChild;
  if (!bdi || bdi.tagName !== 'BDI' || !bdi.nextSibling) problems.push('the notice does not isolate the name');
  else {
    const after = document.createRange();
    after.setStart(bdi.nextSibling, 0);
    after.setEnd(bdi.nextSibling, 7);  // " enters"
    const a = after.getBoundingClientRect(), b = bdi.getBoundingClientRect();
    if (!(a.left >= b.right - 1 && Math.abs(a.top - b.top) < 2))
      problems.push('the notice is turned around: "enters" at ' + Math.round(a.left) + ', the name ends at ' + Math.round(b.right));
  }
  const more = Array.from(document.querySelectorAll('p.more')).map(p => p.textContent);
  if (more.join('|') !== 'Top 100 of 151.') problems.push('the notes under the tables are ' + JSON.stringify(more));
  parent.postMessage('width ' + width + ': ' + (problems.length ? problems.join('\n') : 'ok'), '*');
})();
JS

# The marked page after the override name's upload; the rows measured are all
# three levels', so the page asks for all of them with Beginner's mark.
target="/?mark=%E2%80%AEEvil&upload=added"
curl -sf "$base$target" >"$work/page.html" || fail "the server gave no page for $target"
grep -q 'enters the Beginner table' "$work/page.html" || fail "no notice on the page: $(head -c 1500 "$work/page.html")"
{ sed 's#</body></html>##' "$work/page.html"; echo "<script>"; cat "$work/measure.js"; echo "</script></body></html>"; } >"$work/measured.html"

browse() {  # chromium arguments...
  timeout 60 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/profile" --hide-scrollbars "$@" 2>>"$work/chromium.log"
}

failures=0
for view in 1280,900,1 400,900,1 400,900,2; do
  IFS=, read -r w h scale <<<"$view"
  name="page-$w$([[ $scale == 1 ]] || echo "x$scale")"
  cat >"$work/$name.html" <<HTML
<html><body style="margin:0"><iframe src="measured.html" style="width:${w}px;height:${h}px;border:0"></iframe>
<pre id="layout">no measurement came back</pre>
<script>addEventListener('message', e => { document.getElementById('layout').textContent = e.data; });</script>
</body></html>
HTML
  browse --window-size=1300,1000 --force-device-scale-factor="$scale" --virtual-time-budget=5000 \
    --dump-dom "file://$work/$name.html" >"$work/$name.dom" || fail "chromium could not open the page at $w px"
  result=$(perl -0777 -ne 'print $1 if /<pre id="layout">(.*?)<\/pre>/s' "$work/$name.dom")
  if [[ "$result" != "width $w: ok" ]]; then
    echo "At $w px, scale $scale:"
    echo "${result:-no measurement came back}" | sed 's/^/  /'
    failures=$((failures + 1))
  fi
  browse --window-size="$w,$h" --force-device-scale-factor="$scale" --screenshot="$work/$name.png" \
    "$base$target" >/dev/null || fail "no screenshot at $w px"
  cp "$work/$name.png" "$PWD/$name.png" 2>/dev/null || true
done
[[ $failures -eq 0 ]] || fail "the page does not lay out as it should ($failures of 3 views)"
echo "PASS: the page lays out at 1280 px, 400 px and 400 px doubled"
