#!/usr/bin/env bash
# The Debian packages as a player and an administrator get them, made by
# packaging/build-packages.sh: unpacked with dpkg-deb, their files, desktop
# entry, metainfo, icons and dependencies checked. Then the unpacked launcher
# starts the game under Xvfb from another directory with a fresh HOME: the
# settings file appears in $XDG_DATA_HOME/pixelsifter and nowhere else, and F1
# opens the help installed beside the program.
# Usage: package.sh DIRECTORY_WITH_THE_DEBS
set -euo pipefail

debdir=$(readlink -f "$1")
for tool in dpkg-deb desktop-file-validate appstreamcli identify rsvg-convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done
program=/bin/false  # xvfb.sh wants one; the launcher is started below
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# --- The game's package ------------------------------------------------------
shopt -s nullglob
debs=("$debdir"/pixelsifter_*.deb)
[[ ${#debs[@]} -eq 1 ]] || fail "not one pixelsifter_<version>_<arch>.deb in $debdir: $(ls "$debdir")"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") =~ ^pixelsifter_[0-9][0-9.]*-[0-9]+_${arch}\.deb$ ]] || fail "package file named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == pixelsifter ]] || fail "package name $(field Package)"
[[ $(field Section) == games ]] || fail "the game's section is $(field Section)"
depends=$(field Depends)
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libfontconfig1 libc6 fonts-liberation xdg-utils; do
  [[ ",$depends" == *", $needed"* || "$depends" == "$needed"* ]] || fail "Depends lacks $needed: $depends"
done

root="$work/unpacked"
dpkg-deb -x "$deb" "$root"
expect() { [[ -e "$root$1" ]] || fail "the package has no $1"; }
for file in /usr/games/pixelsifter /usr/lib/games/pixelsifter/pixelsifter \
            /usr/share/applications/pixelsifter.desktop \
            /usr/share/metainfo/example.pixelsifter.Pixelsifter.metainfo.xml \
            /usr/share/games/pixelsifter/help/Pixelsifter-help/index.html \
            /usr/share/man/man6/pixelsifter.6.gz \
            /usr/share/doc/pixelsifter/copyright /usr/share/doc/pixelsifter/changelog.Debian.gz; do
  expect "$file"
done
[[ -x "$root/usr/games/pixelsifter" && -x "$root/usr/lib/games/pixelsifter/pixelsifter" ]] || fail "a program is not executable"
# Only what playing needs: no test program, no server, nothing of the build.
unexpected=$(cd "$root" && find . -type f | grep -v -E '^\./usr/(games/pixelsifter$|lib/games/pixelsifter/pixelsifter$|share/(applications|metainfo|games/pixelsifter/help|icons/hicolor|doc/pixelsifter|man/man6|lintian/overrides)/)' || true)
[[ -z "$unexpected" ]] || fail "the package holds more: $unexpected"
if strings -a "$root/usr/lib/games/pixelsifter/pixelsifter" | grep -c PIXELSIFTER_SOLUTION_FILE >/dev/null; then
  fail "the packaged game reads the test-only solution variable"
fi
# The manual page is the game's, readable by man.
man -l "$root/usr/share/man/man6/pixelsifter.6.gz" 2>&1 | grep -q "pixelsifter - picture-logic puzzle" ||
  fail "man cannot show pixelsifter(6)"

# --- The server's package ----------------------------------------------------
# The program, its systemd unit and manual page, nothing of the game (and the
# game's holds nothing of it).
times=("$debdir"/pixelsifter-times_*.deb)
[[ ${#times[@]} -eq 1 ]] || fail "no pixelsifter-times package beside the game's: $(ls "$debdir")"
[[ $(dpkg-deb -f "${times[0]}" Package) == pixelsifter-times ]] || fail "the server's package is misnamed"
[[ $(dpkg-deb -f "${times[0]}" Depends) == *libsqlite3* ]] || fail "the server's Depends: $(dpkg-deb -f "${times[0]}" Depends)"
dpkg-deb -x "${times[0]}" "$work/times"
served=$(cd "$work/times" && find . -type f ! -path './usr/share/pixelsifter-times/web/*' \
         ! -path ./usr/lib/systemd/system/pixelsifter-times.service.d/web.conf | sort | tr '\n' ' ')
[[ "$served" == "./usr/bin/pixelsifter-times ./usr/lib/systemd/system/pixelsifter-times.service ./usr/share/doc/pixelsifter-times/changelog.Debian.gz ./usr/share/doc/pixelsifter-times/copyright ./usr/share/doc/pixelsifter-times/examples/pixelsifter-times.conf ./usr/share/lintian/overrides/pixelsifter-times ./usr/share/man/man8/pixelsifter-times.8.gz " ]] ||
  fail "the server's package holds: $served"
unit="$work/times/usr/lib/systemd/system/pixelsifter-times.service"
grep -q '^StateDirectory=pixelsifter-times' "$unit" || fail "the unit keeps no state directory under /var/lib"
grep -q '^ExecStart=/usr/bin/pixelsifter-times ' "$unit" || fail "the unit starts no installed program"
grep -q '^ExecStart=.* \$PIXELSIFTER_TIMES_WEB$' "$unit" || fail "the unit's ExecStart takes no web root"

# The game for the web browser, when the package carries it: its files, the
# drop-in that hands the unit their place, and the packaged server serving them
# at /play/ from there.
web="$work/times/usr/share/pixelsifter-times/web"
dropin="$work/times/usr/lib/systemd/system/pixelsifter-times.service.d/web.conf"
if [[ -e "$web" || -e "$dropin" ]]; then
  for file in index.html pixelsifter.js pixelsifter.wasm; do
    [[ -f "$web/$file" ]] || fail "the server's package has no web/$file"
  done
  [[ -f "$dropin" ]] || fail "the web files come without the unit's drop-in"
  grep -qx 'Environment="PIXELSIFTER_TIMES_WEB=--web-root /usr/share/pixelsifter-times/web"' "$dropin" ||
    fail "the drop-in names another web root: $(cat "$dropin")"
  command -v curl >/dev/null || fail "curl is not installed (tools/install-deps.sh installs it)"
  "$work/times/usr/bin/pixelsifter-times" --listen 127.0.0.1:0 --database "sqlite:$work/times.db" \
    --web-root "$web" >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  address=""
  for _ in $(seq 100); do
    address=$(grep -so 'http://127.0.0.1:[0-9]*/' "$work/server.out" || true)
    [[ -n "$address" ]] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n "$address" ]] || { kill -9 "$server_pid" 2>/dev/null || true; fail "the packaged server did not start: $(cat "$work/server.err")"; }
  page=$(curl -s --max-time 10 "${address}play/" || true)
  kill -9 "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  [[ "$page" == "$(cat "$web/index.html")" ]] || fail "the packaged server's /play/ is not the packaged page: ${page:0:200}"
  played="with the game for the browser at /play/"
else
  played="without the game for the browser"
fi

dpkg-deb -e "${times[0]}" "$work/times-control"
for script in postinst prerm postrm; do
  [[ -x "$work/times-control/$script" ]] || fail "the server's package has no $script"
done
# The maintainer scripts as dpkg runs them into another root (DPKG_ROOT), with
# the systemd helpers standing in: what each step asks of them, and the
# database a removal keeps and a purge takes away.
mkdir -p "$work/helpers"
for helper in deb-systemd-helper deb-systemd-invoke systemctl; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$helper" "$work/helpers.log" >"$work/helpers/$helper"
  chmod +x "$work/helpers/$helper"
done
maintainer() {  # script, arguments: prints the helpers' calls, one line each
  : >"$work/helpers.log"
  env PATH="$work/helpers:$PATH" DPKG_ROOT="$work/root" "$work/times-control/$1" "${@:2}" ||
    fail "$1 $* failed"
  tr '\n' ';' <"$work/helpers.log"
}
database="$work/root/var/lib/private/pixelsifter-times/times.db"
mkdir -p "$(dirname "$database")" && touch "$database"
calls=$(maintainer postinst configure)
[[ "$calls" == *"deb-systemd-helper enable pixelsifter-times.service;"* ]] || fail "a new installation does not enable the unit: $calls"
[[ "$calls" != *deb-systemd-invoke* && "$calls" != *systemctl* ]] || fail "postinst starts something into another root: $calls"
calls=$(maintainer prerm remove)
[[ -z "$calls" ]] || fail "prerm into another root calls $calls"
calls=$(maintainer postrm remove)
[[ -f "$database" ]] || fail "removing the package removed the database"
calls=$(maintainer postrm purge)
[[ "$calls" == *"deb-systemd-helper purge pixelsifter-times.service;"* ]] || fail "purging leaves the unit's state: $calls"
[[ ! -e "$database" ]] || fail "purging the package kept the database"
man -l "$work/times/usr/share/man/man8/pixelsifter-times.8.gz" >"$work/times.man" 2>&1
grep -q "pixelsifter-times - World Best Times server" "$work/times.man" || fail "man cannot show pixelsifter-times(8)"
# Every option and moderation command the program knows is in its manual page.
usage=$("$work/times/usr/bin/pixelsifter-times" --help; "$work/times/usr/bin/pixelsifter-times" moderate --help)
for word in $(grep -oE -- '--[a-z][a-z-]*' <<<"$usage" | sort -u) moderate list delete ban unban bans; do
  grep -qE -- "(^|[^a-z-])$word([^a-z-]|$)" "$work/times.man" || fail "pixelsifter-times(8) does not mention $word"
done

desktop-file-validate "$root/usr/share/applications/pixelsifter.desktop" >"$work/validate.log" 2>&1 ||
  fail "desktop-file-validate: $(cat "$work/validate.log")"
[[ ! -s "$work/validate.log" ]] || fail "desktop-file-validate warns: $(cat "$work/validate.log")"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.pixelsifter.Pixelsifter.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || fail "appstreamcli validate: $(cat "$work/appstream.log")"

# --- Icons -------------------------------------------------------------------
# Every size shows the same picture, crisp: 64, 128 and 256 are the 32 x 32
# icon with each pixel a square, the scalable one renders to exactly those
# pixels, and the 48 x 48, drawn anew, shows the 32's board: the same cells hold
# mines, the flag and nothing, and the same clues stand beside them.
icon() { echo "$root/usr/share/icons/hicolor/$1x$1/apps/pixelsifter.png"; }
svg="$root/usr/share/icons/hicolor/scalable/apps/pixelsifter.svg"
[[ -f "$svg" ]] || fail "no scalable icon"
for size in 16 32 48 64 128 256; do
  [[ -f $(icon "$size") ]] || fail "no ${size}x${size} icon"
  [[ $(identify -format '%wx%h' "$(icon "$size")") == "${size}x${size}" ]] || fail "the ${size} icon is not ${size}x${size}"
done
differ() {  # prints how many pixels of two pictures differ
  compare -metric AE "$1" "$2" null: 2>&1 || true
}
same() {  # picture, size, reference: the picture sampled down equals the reference
  /usr/bin/convert "$1" -sample "$2x$2" "$work/sampled.png"
  [[ $(differ "$work/sampled.png" "$3") == 0 ]] || fail "$1 is not $3 enlarged ($(differ "$work/sampled.png" "$3") pixels differ)"
}
for size in 64 128 256; do same "$(icon "$size")" 32 "$(icon 32)"; done
# Nearest neighbour: each 8 x 8 block of the 256 icon is one colour.
colours=$(/usr/bin/convert "$(icon 256)" -crop 8x8+16+16 +repage -unique-colors -format '%w' info:)
[[ "$colours" == 1 ]] || fail "the 256 icon is blurred: $colours colours in one enlarged pixel"
for size in 32 256; do
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$work/svg-$size.png" || fail "the scalable icon does not render"
  [[ $(differ "$work/svg-$size.png" "$(icon "$size")") == 0 ]] ||
    fail "the scalable icon at $size differs from the $size icon in $(differ "$work/svg-$size.png" "$(icon "$size")") pixels"
done
# What a region of a picture holds: flag (red), mine (mostly black), empty
# (white alone), ink (navy), or ground.
region() {  # picture, x, y, width, height
  local colours
  colours=$(/usr/bin/convert "$1" -crop "$4x$5+$2+$3" +repage -format %c histogram:info:)
  if grep -q '#FF0000' <<<"$colours"; then echo flag
  elif grep -q '#000080' <<<"$colours"; then echo ink
  elif [[ $(grep '#000000' <<<"$colours" | awk '{print $1+0}') -gt $(($4 * $5 / 3)) ]]; then echo mine
  elif [[ $(wc -l <<<"$colours") == 1 ]] && grep -q '#FFFFFF' <<<"$colours"; then echo empty
  else echo ground
  fi
}
# The 32's cells are 5 pixels with a line between, the 48's 8; the clues stand
# right of and below the 4 x 4 board.
board32="" board48=""
for row in 0 1 2 3; do
  for column in 0 1 2 3; do
    board32+="$(region "$(icon 32)" $((1 + 6 * column)) $((1 + 6 * row)) 5 5) "
    board48+="$(region "$(icon 48)" $((1 + 9 * column)) $((1 + 9 * row)) 8 8) "
  done
  board32+="| $(region "$(icon 32)" 25 $((1 + 6 * row)) 7 5); "
  board48+="| $(region "$(icon 48)" 37 $((1 + 9 * row)) 11 8); "
done
for column in 0 1 2 3; do
  board32+="$(region "$(icon 32)" $((1 + 6 * column)) 25 5 7) "
  board48+="$(region "$(icon 48)" $((1 + 9 * column)) 37 8 11) "
done
[[ "$board32" == *flag*mine*ink* ]] || fail "the 32 icon reads as: $board32"
[[ "$board48" == "$board32" ]] || fail "the 48 icon shows another board: $board48, the 32 one: $board32"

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
  env HOME="$work/home" PATH="$work/bin:$root/usr/games:$PATH" "$@" pixelsifter >"$work/game.log" 2>&1 &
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
help="file://$root/usr/share/games/pixelsifter/help/Pixelsifter-help/index.html"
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
env -u DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/home/blocked" "$root/usr/games/pixelsifter" >"$work/game.log" 2>&1 || status=$?
[[ $status -ne 0 ]] || fail "the launcher went on without its data directory"
grep -q "cannot create the directory $work/home/blocked/pixelsifter" "$work/game.log" ||
  fail "the launcher did not say why: $(cat "$work/game.log")"

echo "PASS: $(basename "$deb") and $(basename "${times[0]}") ($played): contents, manual pages, desktop entry, metainfo, icons, dependencies; launcher keeps its files in the data directory; installed help found"
