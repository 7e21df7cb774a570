#!/usr/bin/env bash
# The shipped nginx site file (packaging/nginx/pixelsifter-times.conf) in front
# of a real pixelsifter-times --behind-proxy: a real nginx started here in a
# directory of its own (its own prefix, pid, logs and temporary files, a free
# port, daemon off), with the site file's ports and certificate paths put in and
# its TLS block taken in as well, so the file tested is the file shipped.
# Through it: uploads land, over plain HTTP and over TLS; the rate limit counts
# the client's own address (clients come from 127.0.0.2 and 127.0.0.3); an
# X-Forwarded-For the client forged moves nothing; a body and a byte range are
# not passed on.
# Usage: nginx.sh path/to/pixelsifter-times path/to/pixelsifter-times.conf
set -euo pipefail

server=$(readlink -f "$1")
site=$(readlink -f "$2")
nginx=/usr/sbin/nginx
for tool in "$nginx" curl openssl; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh installs nginx-light, curl and openssl)"
    exit 77
  fi
done

work=$(mktemp -d)
chmod 755 "$work"  # nginx's workers run as nobody when the test runs as root
server_pid=""
nginx_pid=""
cleanup() {
  [[ -n "$nginx_pid" ]] && { kill -TERM "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true; }
  [[ -n "$server_pid" ]] && { kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for log in server.log error.log; do
    [[ -f "$work/$log" ]] && sed "s/^/  $log: /" "$work/$log" | tail -20
  done
  exit 1
}

# An upload URL's path and query for an ASCII name: a and b as the game makes them.
uploadpath() {  # name level seconds
  local name=$1 level=$2 t=$3 sum=0 i c first
  for ((i = 0; i < ${#name}; i++)); do
    c=$(printf '%d' "'${name:i:1}")
    sum=$((sum + (c - 64) * (c - 59)))
  done
  first=$(printf '%d' "'${name:0:1}")
  local r=$(((first - 64) % 7))  # truncating, as C's
  echo "/cgi-bin/uploadtime.cgi?name=$name&a=$((3 * (1500 - t) * (1500 - t) + level + 4))&b=$((sum + (level + 3) * (level + 1) + (r + 1) * t))"
}

"$server" --listen 127.0.0.1:0 --behind-proxy --rate-limit 3 --database "sqlite:$work/times.db" \
  >"$work/banner" 2>"$work/server.log" &
server_pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/banner")
  [[ -n "$port" ]] && break
  sleep 0.1
done
[[ -n "$port" ]] || fail "the server did not start"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=times.example.org \
  -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1 || fail "openssl made no certificate"
mkdir -p "$work/temp" "$work/logs"
chmod 777 "$work/temp"

# nginx on two free ports (tried until it binds: nothing else picks them for us).
started=""
for attempt in $(seq 8); do
  plain=$((20000 + RANDOM % 20000))
  tls=$((plain + 1))
  # The site file as shipped, but for its ports, its certificate and its TLS
  # block, which is uncommented.
  sed -e "s/127\.0\.0\.1:8080/127.0.0.1:$port/" \
      -e "s/^\(\s*\)listen 80;/\1listen 127.0.0.1:$plain;/" -e '/listen \[::\]:80;/d' \
      -e '/^# server {$/,/^# }$/s/^# \{0,1\}//' \
      -e "s/listen 443 ssl http2;/listen 127.0.0.1:$tls ssl http2;/" -e '/listen \[::\]:443/d' \
      -e "s#/etc/letsencrypt/live/times.example.org/fullchain.pem#$work/cert.pem#" \
      -e "s#/etc/letsencrypt/live/times.example.org/privkey.pem#$work/key.pem#" \
      "$site" >"$work/site.conf"
  grep -q "listen 127.0.0.1:$tls ssl" "$work/site.conf" || fail "the site file's TLS block was not found"
  cat >"$work/nginx.conf" <<CONF
daemon off;
pid $work/nginx.pid;
error_log $work/error.log;
worker_processes 1;
events { worker_connections 256; }
http {
    access_log $work/logs/access.log;
    client_body_temp_path $work/temp/body;
    proxy_temp_path $work/temp/proxy;
    fastcgi_temp_path $work/temp/fastcgi;
    uwsgi_temp_path $work/temp/uwsgi;
    scgi_temp_path $work/temp/scgi;
    include $work/site.conf;
}
CONF
  "$nginx" -p "$work" -e "$work/error.log" -c "$work/nginx.conf" -t >/dev/null 2>"$work/test.log" ||
    fail "nginx refuses the site file: $(cat "$work/test.log")"
  "$nginx" -p "$work" -e "$work/error.log" -c "$work/nginx.conf" &
  nginx_pid=$!
  for _ in $(seq 50); do
    if curl -s -o /dev/null "http://127.0.0.1:$plain/"; then started=yes; break; fi
    kill -0 "$nginx_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n "$started" ]] && break
  kill -TERM "$nginx_pid" 2>/dev/null || true
  wait "$nginx_pid" 2>/dev/null || true
  nginx_pid=""
done
[[ -n "$started" ]] || fail "nginx did not start"
base="http://127.0.0.1:$plain"

get() {  # from-address url [curl options...]: prints the status
  local from=$1 url=$2
  shift 2
  curl -s -o "$work/body" -w '%{http_code}' --max-time 10 --interface "$from" "$@" "$url"
}

# An upload through nginx lands, and is counted against the client's address.
status=$(get 127.0.0.2 "$base$(uploadpath Alice 0 42)" -H "X-Forwarded-For: 203.0.113.1")
[[ "$status" == 303 ]] || fail "the upload through nginx was answered $status: $(cat "$work/body")"
get 127.0.0.2 "$base/?level=0" >/dev/null
grep -q '<bdi>Alice</bdi>' "$work/body" || fail "the page through nginx does not show Alice"
grep -q '^.* 127\.0\.0\.2 upload level 0 42 s "Alice"' "$work/server.log" ||
  fail "the upload was not counted against the client's address 127.0.0.2"
grep -q '203\.0\.113\.1' "$work/server.log" && fail "the forged address reached the log"

# The limit is 3 a minute: two more from 127.0.0.2, each under another forged
# address (one as two headers), then the fourth is refused. 127.0.0.3 is not.
status=$(get 127.0.0.2 "$base$(uploadpath Bob 0 50)" -H "X-Forwarded-For: 198.51.100.7")
[[ "$status" == 303 ]] || fail "the second upload was answered $status"
status=$(get 127.0.0.2 "$base$(uploadpath Carol 0 60)" -H "X-Forwarded-For: 198.51.100.8" -H "X-Forwarded-For: 127.0.0.9")
[[ "$status" == 303 ]] || fail "the third upload was answered $status"
status=$(get 127.0.0.2 "$base$(uploadpath Dave 0 70)" -H "X-Forwarded-For: 192.0.2.99")
[[ "$status" == 429 ]] || fail "a fourth upload from 127.0.0.2 under a forged X-Forwarded-For was answered $status, not 429"
status=$(get 127.0.0.3 "$base$(uploadpath Erin 0 80)")
[[ "$status" == 303 ]] || fail "an upload from another client (127.0.0.3) was answered $status"

# Over TLS, as the recommended public setup runs it.
status=$(get 127.0.0.3 "https://127.0.0.1:$tls$(uploadpath Frank 1 90)" -k)
[[ "$status" == 303 ]] || fail "the upload over TLS was answered $status"
get 127.0.0.3 "https://127.0.0.1:$tls/?level=1" -k >/dev/null
grep -q '<bdi>Frank</bdi>' "$work/body" || fail "the page over TLS does not show Frank"

# nginx passes no body and no byte range on.
status=$(get 127.0.0.4 "$base/" -X POST --data-binary "@$work/cert.pem")
[[ "$status" == 413 ]] || fail "a request with a body of $(stat -c %s "$work/cert.pem") bytes was answered $status, not 413"
status=$(get 127.0.0.4 "$base/?level=0" -H "Range: bytes=0-10,20-30,40-50")
[[ "$status" == 200 && $(stat -c %s "$work/body") -gt 1000 ]] ||
  fail "a range request was answered $status with $(stat -c %s "$work/body") bytes"

echo "PASS: through the shipped nginx site file uploads land (HTTP and TLS), the rate limit counts the client, a forged X-Forwarded-For moves nothing"
