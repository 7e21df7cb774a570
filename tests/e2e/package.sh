#!/usr/bin/env bash
# The Debian package as a player gets it: made by cpack from this build, unpacked
# with dpkg-deb, its desktop entry and metainfo validated, its icons, help and
# dependencies checked. Then the unpacked launcher starts the game under Xvfb
# from another directory with a fresh HOME: the settings file appears in
# $XDG_DATA_HOME/pixelsifter and nowhere else, and F1 opens the help installed
# beside the program.
# Usage: package.sh path/to/build
set -euo pipefail

build=$(readlink -f "$1")
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli identify; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done
program=/bin/false  # xvfb.sh wants one; the launcher is started below
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# --- The package -------------------------------------------------------------
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
shopt -s nullglob
debs=("$work"/out/pixelsifter_*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "not one pixelsifter_<version>_<arch>.deb: $(ls "$work/out")"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") =~ ^pixelsifter_[0-9][0-9.]*_${arch}\.deb$ ]] || fail "package file named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == pixelsifter ]] || fail "package name $(field Package)"
depends=$(field Depends)
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libfontconfig1 libc6 fonts-liberation xdg-utils; do
  [[ ",$depends" == *", $needed"* || "$depends" == "$needed"* ]] || fail "Depends lacks $needed: $depends"
done

root="$work/unpacked"
dpkg-deb -x "$deb" "$root"
expect() { [[ -e "$root$1" ]] || fail "the package has no $1"; }
expect /usr/bin/pixelsifter
expect /usr/lib/pixelsifter/pixelsifter
expect /usr/share/applications/pixelsifter.desktop
expect /usr/share/metainfo/example.pixelsifter.Pixelsifter.metainfo.xml
expect /usr/share/pixelsifter/help/Pixelsifter-help/index.html
[[ -x "$root/usr/bin/pixelsifter" && -x "$root/usr/lib/pixelsifter/pixelsifter" ]] || fail "a program is not executable"
# Only what playing needs: no test program, no server, nothing of the build.
unexpected=$(cd "$root" && find . -type f | grep -v -E '^\./usr/(bin/pixelsifter$|lib/pixelsifter/pixelsifter$|share/(applications|metainfo|pixelsifter/help|icons/hicolor|doc)/)' || true)
[[ -z "$unexpected" ]] || fail "the package holds more: $unexpected"
if strings -a "$root/usr/lib/pixelsifter/pixelsifter" | grep -c PIXELSIFTER_SOLUTION_FILE >/dev/null; then
  fail "the packaged game reads the test-only solution variable"
fi

# The server, when this build has it, comes in a package of its own: the program
# and its systemd unit, nothing of the game (and the game's holds nothing of it).
if [[ -x "$build/server/pixelsifter-times" ]]; then
  times=("$work"/out/pixelsifter-times_*.deb)
  [[ ${#times[@]} -eq 1 ]] || fail "no pixelsifter-times package beside the game's: $(ls "$work/out")"
  [[ $(dpkg-deb -f "${times[0]}" Package) == pixelsifter-times ]] || fail "the server's package is misnamed"
  [[ $(dpkg-deb -f "${times[0]}" Depends) == *libsqlite3* ]] || fail "the server's Depends: $(dpkg-deb -f "${times[0]}" Depends)"
  dpkg-deb -x "${times[0]}" "$work/times"
  served=$(cd "$work/times" && find . -type f | sort | tr '\n' ' ')
  [[ "$served" == "./usr/bin/pixelsifter-times ./usr/lib/systemd/system/pixelsifter-times.service " ]] ||
    fail "the server's package holds: $served"
  grep -q '^StateDirectory=pixelsifter-times' "$work/times/usr/lib/systemd/system/pixelsifter-times.service" ||
    fail "the unit keeps no state directory under /var/lib"
  dpkg-deb -e "${times[0]}" "$work/times-control"
  [[ -x "$work/times-control/postinst" ]] || fail "the server's package enables nothing"
fi

desktop-file-validate "$root/usr/share/applications/pixelsifter.desktop" >"$work/validate.log" 2>&1 ||
  fail "desktop-file-validate: $(cat "$work/validate.log")"
[[ ! -s "$work/validate.log" ]] || fail "desktop-file-validate warns: $(cat "$work/validate.log")"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.pixelsifter.Pixelsifter.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || fail "appstreamcli validate: $(cat "$work/appstream.log")"

# Icons: every size, each the pixel art enlarged by a whole factor.
icon() { echo "$root/usr/share/icons/hicolor/$1x$1/apps/pixelsifter.png"; }
for size in 16 32 48 64 128; do
  [[ -f $(icon "$size") ]] || fail "no ${size}x${size} icon"
  [[ $(identify -format '%wx%h' "$(icon "$size")") == "${size}x${size}" ]] || fail "the ${size} icon is not ${size}x${size}"
done
same() {  # picture, size, reference: the picture sampled down equals the reference
  local differ
  differ=$(/usr/bin/convert "$1" -sample "$2x$2" "$work/sampled.png" && compare -metric AE "$work/sampled.png" "$3" null: 2>&1 || true)
  [[ "$differ" == 0 ]] || fail "$1 is not $3 enlarged ($differ pixels differ)"
}
same "$(icon 48)" 16 "$(icon 16)"
same "$(icon 64)" 32 "$(icon 32)"
same "$(icon 128)" 32 "$(icon 32)"
# Nearest neighbour: each 4 x 4 block of the 128 icon is one colour.
colours=$(/usr/bin/convert "$(icon 128)" -crop 4x4+8+8 +repage -unique-colors -format '%w' info:)
[[ "$colours" == 1 ]] || fail "the 128 icon is blurred: $colours colours in one enlarged pixel"

# --- The unpacked launcher ---------------------------------------------------
start_xvfb
mkdir -p "$work/bin" "$work/home" "$work/elsewhere"
cat >"$work/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened.log"
STANDIN
chmod +x "$work/bin/xdg-open"

# The launcher is started the way the desktop's menu does: by name on the PATH,
# from a directory that is not the data directory.
launch() {  # extra NAME=value settings
  cd "$work/elsewhere"
  env HOME="$work/home" PATH="$work/bin:$root/usr/bin:$PATH" "$@" pixelsifter >"$work/game.log" 2>&1 &
  game_pid=$!
}

# With XDG_DATA_HOME set.
launch XDG_DATA_HOME="$work/home/data"
window=$(waitwindow Pixelsifter) || fail "the launcher started no game window"
# F1 finds the help installed beside the program.
xdotool windowfocus --sync "$window"
xdotool key F1
for _ in $(seq 50); do
  [[ -s "$work/opened.log" ]] && break
  sleep 0.1
done
help="file://$root/usr/share/pixelsifter/help/Pixelsifter-help/index.html"
[[ "$(cat "$work/opened.log" 2>/dev/null)" == "$help" ]] ||
  fail "F1 opened '$(cat "$work/opened.log" 2>/dev/null)', not $help"
end_program
[[ -f "$work/home/data/pixelsifter/Pixelsifter.ini" ]] || fail "no settings in \$XDG_DATA_HOME/pixelsifter"
others=$(cd "$work" && find home elsewhere -type f ! -path home/data/pixelsifter/Pixelsifter.ini)
[[ -z "$others" ]] || fail "files elsewhere: $others"

# Without it: the default place under HOME.
rm -rf "$work/home"/* "$work/home"/.[!.]* 2>/dev/null || true
launch
window=$(waitwindow Pixelsifter) || fail "the launcher started no game window without XDG_DATA_HOME"
end_program
[[ -f "$work/home/.local/share/pixelsifter/Pixelsifter.ini" ]] || fail "no settings in ~/.local/share/pixelsifter"
others=$(cd "$work" && find home elsewhere -type f ! -path home/.local/share/pixelsifter/Pixelsifter.ini)
[[ -z "$others" ]] || fail "files elsewhere: $others"

# A data directory that cannot be made: the launcher says so and the game does not start.
touch "$work/home/blocked"
status=0
env -u DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/home/blocked" "$root/usr/bin/pixelsifter" >"$work/game.log" 2>&1 || status=$?
[[ $status -ne 0 ]] || fail "the launcher went on without its data directory"
grep -q "cannot create the directory $work/home/blocked/pixelsifter" "$work/game.log" ||
  fail "the launcher did not say why: $(cat "$work/game.log")"

echo "PASS: $(basename "$deb"): contents, desktop entry, metainfo, icons, dependencies; launcher keeps its files in the data directory; installed help found"
