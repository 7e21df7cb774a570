#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need.
# Quick and silent when everything is present; uses sudo when not root.
# This is the one list of system packages: add new needs here.
set -euo pipefail

packages=(
  # build
  cmake make g++ pkg-config
  # game
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev fonts-liberation xdg-utils libx11-dev
  # the World Best Times server
  libmicrohttpd-dev zlib1g-dev libsqlite3-dev sqlite3 libpq-dev
  # the game in the browser (Debian's Emscripten; node runs its tests)
  emscripten
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev binutils
  # end-to-end tests and screenshots
  xvfb xdotool x11-apps imagemagick
  # end-to-end tests under a real window manager (xprop, xmessage), the clipboard (xclip), a screen that shrinks (xrandr)
  openbox xfwm4 x11-utils xclip x11-xserver-utils
  # the server's tests and benchmarks: a real PostgreSQL, a real browser, a load generator
  postgresql chromium wrk
  # the server behind a real reverse proxy in its tests, over HTTP and TLS
  nginx-light curl openssl
  # the Debian package and its checks
  dpkg-dev desktop-file-utils appstream lintian debhelper
  # the package test renders the scalable icon as a desktop would
  librsvg2-bin
)

# Extra packages per mode: "play" needs less than "test".
if [[ "${1:-test}" == "play" ]]; then
  packages=(cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
            libfontconfig-dev fonts-liberation xdg-utils libx11-dev
            libmicrohttpd-dev zlib1g-dev libsqlite3-dev sqlite3 libpq-dev)
fi

# Node.js with npm drives the browser tests. A machine may already have a
# Node.js from elsewhere that bundles its own npm (Debian's npm package then
# conflicts with it), so Debian's are installed only when there is none.
if [[ "${1:-test}" != "play" ]] && ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
