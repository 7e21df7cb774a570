#!/usr/bin/env bash
# Valid uploads per second with 16 concurrent clients (wrk, 2 threads), against
# the real server on SQLite (every commit synced, then --sqlite-sync normal) and
# on a PostgreSQL started for the run, each beside the same load on trivial303
# (the same HTTP library answering a constant 303): the ratio is the share of
# the bare library's rate the real server keeps. Every answer must be the 303
# of an accepted upload; the rows are counted afterwards.
# Usage: uploads_bench.sh pixelsifter-times uploadurls trivial303 [seconds]
set -euo pipefail

server=$(readlink -f "$1")
urls=$(readlink -f "$2")
trivial=$(readlink -f "$3")
seconds=${4:-10}
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
lua=$here/uploads.lua

if ! command -v wrk >/dev/null; then
  echo "SKIP: wrk is not installed (tools/install-deps.sh installs it)"
  exit 0
fi

work=$(mktemp -d)
server_pid=""
pgbin=/usr/lib/postgresql/15/bin
pguser=""
[[ $(id -u) -eq 0 ]] && pguser=nobody
aspg() { if [[ -n "$pguser" ]]; then (cd / && runuser -u "$pguser" -- "$@"); else "$@"; fi; }
cleanup() {
  [[ -n "$server_pid" ]] && kill -KILL "$server_pid" 2>/dev/null || true
  [[ -d "$work/pg" ]] && aspg "$pgbin/pg_ctl" -D "$work/pg/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

"$urls" 400000 >"$work/urls"

start_program() {  # command...; sets port
  "$@" >"$work/banner" 2>/dev/null &
  server_pid=$!
  port=""
  for _ in $(seq 100); do
    port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/banner")
    [[ -n "$port" ]] && break
    sleep 0.1
  done
  [[ -n "$port" ]] || { echo "FAIL: the server did not start"; exit 1; }
}

start_server() {  # database URL, more options...; sets port
  start_program "$server" --listen 127.0.0.1:0 --database "$@" --rate-limit 0 --threads 16
}

stop_server() {
  kill -TERM "$server_pid"
  wait "$server_pid" || true
  server_pid=""
}

load() {  # the wrk run against $port, into $work/wrk.txt
  wrk -t2 -c16 -d"${seconds}s" --latency -s "$lua" "http://127.0.0.1:$port/" -- "$work/urls" 2 \
    >"$work/wrk.txt"
}

# The bare library first, again before each store (the machine's load moves).
trivial_rate() {
  start_program "$trivial"
  load
  stop_server
  awk '/Requests\/sec/ {print $2}' "$work/wrk.txt"
}

run() {  # label "database-URL [options]" count-command...
  local label=$1 url=$2
  shift 2
  local bare
  bare=$(trivial_rate)
  # shellcheck disable=SC2086
  start_server $url
  load
  stop_server
  local rate refused rows
  rate=$(awk '/Requests\/sec/ {print $2}' "$work/wrk.txt")
  refused=$(awk '/Non-2xx or 3xx/ {print $5}' "$work/wrk.txt")
  rows=$("$@")
  printf '%-18s %10s uploads/s  (16 clients, %s s; p50 %s, p99 %s; refused %s; %s rows stored)\n' \
    "$label" "$rate" "$seconds" "$(awk '$1 == "50%" {print $2}' "$work/wrk.txt")" \
    "$(awk '$1 == "99%" {print $2}' "$work/wrk.txt")" "${refused:-0}" "$rows"
  printf '%-18s %10s answers/s from trivial303 just before: the server keeps %s of it\n' "" "$bare" \
    "$(awk -v a="$rate" -v b="$bare" 'BEGIN {printf "%.0f%%", 100 * a / b}')"
}

run "SQLite" "sqlite:$work/times.db" sqlite3 "$work/times.db" "SELECT count(*) FROM times"
rm -f "$work"/times.db*
run "SQLite, sync normal" "sqlite:$work/times.db --sqlite-sync normal" \
  sqlite3 "$work/times.db" "SELECT count(*) FROM times"

if [[ -x "$pgbin/initdb" ]]; then
  mkdir "$work/pg"
  [[ -n "$pguser" ]] && chown "$pguser" "$work/pg"
  chmod 755 "$work"
  aspg "$pgbin/initdb" -D "$work/pg/data" -A trust -U postgres -E UTF8 --locale=C >/dev/null
  aspg "$pgbin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w \
    -o "-c listen_addresses='' -k $work/pg -p 5432 -c max_connections=100" start >/dev/null
  aspg psql -h "$work/pg" -p 5432 -U postgres -d postgres -qc "CREATE DATABASE bench"
  run PostgreSQL "postgresql://postgres@/bench?host=$work/pg&port=5432" \
    aspg psql -h "$work/pg" -p 5432 -U postgres -d bench -qAtc "SELECT count(*) FROM times"
else
  echo "PostgreSQL: skipped, not installed (tools/install-deps.sh installs postgresql)"
fi
