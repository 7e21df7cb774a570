#!/usr/bin/env bash
# The real program with odd things under its data files' names. A named pipe
# under "Pixelsifter.ini" and a directory under "hiscores.dat": the game starts
# at once, plays, ends cleanly, and both are left as they were. A symbolic link
# "Pixelsifter.ini" to a file of mode 0600 elsewhere: the game reads it, saves
# through it at the end, and the link, the target's mode and the player's name
# in it all survive.
# Usage: datafiles.sh path/to/pixelsifter
set -euo pipefail

program=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb

mkdir -p "$work/run"
mkfifo "$work/run/Pixelsifter.ini"
mkdir "$work/run/hiscores.dat"
echo "keep me" >"$work/run/hiscores.dat/inside"
cd "$work/run"
"$program" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(waitwindow Pixelsifter) || fail "no game window with a pipe and a directory under the data files' names"
measure_main_window "$window"
# Play goes on: a click on a cell and a new game by F2.
xdotool mousemove --window "$window" 16 $((menuheight + 62)) click 1
xdotool windowfocus --sync "$window"
xdotool key F2
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended during play"
end_program
[[ -p Pixelsifter.ini ]] || fail "the pipe was replaced"
[[ -d hiscores.dat && "$(cat hiscores.dat/inside)" == "keep me" ]] || fail "the directory was changed"
[[ "$(ls -A | sort | tr '\n' ' ')" == "Pixelsifter.ini hiscores.dat " ]] || fail "files left behind: $(ls -A)"

# The link: a settings file of the player's own, kept elsewhere and private.
cd "$work"
rm -rf run
mkdir -p run keep
# Expert, and the name "Tester"; the game writes the level back as it read it.
printf 'Pixelsifter 14\r\n2 0 1 0 10 5 20 0\r\nTester\r\n\r\n\r\n\r\n0 0\r\n0\r\n' >keep/settings.ini
chmod 0600 keep/settings.ini
ln -s ../keep/settings.ini run/Pixelsifter.ini
cd run
"$program" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(waitwindow Pixelsifter) || fail "no game window with a linked settings file"
end_program
[[ -L Pixelsifter.ini ]] || fail "the link was replaced by a file"
[[ "$(readlink Pixelsifter.ini)" == ../keep/settings.ini ]] || fail "the link points elsewhere now"
[[ $(stat -c %a ../keep/settings.ini) == 600 ]] || fail "the settings file's mode became $(stat -c %a ../keep/settings.ini)"
grep -q '^Tester' ../keep/settings.ini || fail "the player's name is gone: $(cat ../keep/settings.ini)"
grep -q '^2 ' ../keep/settings.ini || fail "the level read through the link was not kept: $(cat ../keep/settings.ini)"
[[ "$(ls -A ../keep)" == settings.ini ]] || fail "left in keep/: $(ls -A ../keep)"

echo "PASS: a pipe and a directory are left alone and do not block; a linked 0600 settings file is saved through"
