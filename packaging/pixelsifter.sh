#!/bin/sh
# pixelsifter: starts the game in the player's own data directory.
#
# The game keeps "Pixelsifter.ini", "hiscores.dat" and "lasturl.txt" in the
# directory it runs in. Started from the desktop's menu that would be the home
# directory, so this launcher first changes to $XDG_DATA_HOME/pixelsifter
# (~/.local/share/pixelsifter by default), creating it when missing. The game
# itself lies in ../lib/games/pixelsifter/ from here (/usr/games and
# /usr/lib/games/pixelsifter), so a moved or unpacked installation works as well. To keep the files in a directory of your choice,
# run that program directly from there.

# Tells the player, also when started from a menu with no terminal to read.
complain() {
    echo "pixelsifter: $1" >&2
    if [ -n "${DISPLAY:-}" ] && command -v xmessage >/dev/null 2>&1; then
        xmessage -center "Pixelsifter cannot start: $1" 2>/dev/null &
    fi
    exit 1
}

here=$(dirname "$(readlink -f "$0")")
game="$here/../lib/games/pixelsifter/pixelsifter"
[ -x "$game" ] || complain "the game is not installed beside this launcher (looked for $game)"

# Only an absolute XDG_DATA_HOME counts; otherwise the default applies.
case "${XDG_DATA_HOME:-}" in
    /*) data="$XDG_DATA_HOME/pixelsifter" ;;
    *)
        [ -n "${HOME:-}" ] || complain "HOME is not set, so there is no place for the game's files"
        data="$HOME/.local/share/pixelsifter"
        ;;
esac
mkdir -p -m 0700 "$data" 2>/dev/null || complain "cannot create the directory $data"
cd "$data" || complain "cannot enter the directory $data"
exec "$game" "$@"
