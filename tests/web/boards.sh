#!/usr/bin/env bash
# 1,000 Expert boards from the browser build's board tool under node against the
# native board tool's, for the same seeds: byte for byte the same text.
set -euo pipefail
tool="$WEB_BUILD/tests/web/boardtool-node.js"
[[ -f "$tool" ]] || { echo "SKIP: no browser build ($tool)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for seeds in "2 123456789 1000" "0 0 40" "1 4294967290 20"; do
  read -r level seed count <<<"$seeds"
  "$BOARDTOOL" --level "$level" --seed "$seed" --count "$count" >"$work/native"
  node "$tool" --level "$level" --seed "$seed" --count "$count" >"$work/web"
  boards=$(grep -c '^board ' "$work/native")
  [[ $boards -eq $count ]] || { echo "FAIL: the native tool made $boards boards, not $count"; exit 1; }
  if ! cmp -s "$work/native" "$work/web"; then
    echo "FAIL: level $level from seed $seed: the browser build's boards differ from the native ones"
    diff "$work/native" "$work/web" | head -20
    exit 1
  fi
  echo "level $level, seeds $seed and on: $count boards the same ($(grep -c 'repaired yes' "$work/native") repaired)"
done
