#!/usr/bin/env bash
# Makes the Debian packages pixelsifter and pixelsifter-times: a release build of
# only what they ship (the game, its help and icons, the server and the files of
# both packages), compiled and linked with the distribution's hardening flags as
# dpkg-buildflags gives them to every Debian package, then cpack.
# Usage: build-packages.sh [BUILD_DIR]   (default build/package; the .debs land there)
# JOBS sets the parallel compile jobs (default: the number of processors).
# WEB_SITE names the game's web site (make web's build/web) for the server's
# package to serve at /play/; without one the package has no /play/.
set -euo pipefail

source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(mkdir -p "${1:-$source/build/package}" && cd "${1:-$source/build/package}" && pwd)
site=""
if [[ -n "${WEB_SITE:-}" ]]; then
  if [[ -f "$WEB_SITE/index.html" ]]; then
    site=$(cd "$WEB_SITE" && pwd)
  else
    echo "build-packages: no web site in $WEB_SITE; the server's package is made without /play/" >&2
  fi
fi

# dpkg-buildflags maps the source directory out of the debug information
# relative to the directory it runs in.
cd "$source"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flag() { dpkg-buildflags --get "$1"; }
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# cpack installs without building "all" first (CMAKE_SKIP_INSTALL_ALL_DEPENDENCY):
# the target packagefiles has built what the packages hold, and nothing else.
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPIXELSIFTER_TESTS=OFF "${launcher[@]}" \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DPIXELSIFTER_WEB_SITE="$site" \
  -DCMAKE_C_FLAGS="$(flag CPPFLAGS) $(flag CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flag CPPFLAGS) $(flag CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flag LDFLAGS)" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target packagefiles
cd "$build"
rm -f ./*.deb
cpack -G DEB
