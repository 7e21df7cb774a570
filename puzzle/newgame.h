// Making a new game: a fresh board of the current level, repaired, with its windows.
#pragma once

// setstage, initgrid, fixambiguities, then startgame.
void startrandom();
// Builds the board's windows for the current realblock and starts play.
void startgame();

// True while the repair of a new board runs. The repair dispatches window events,
// so a command can arrive meanwhile; a new game must not start inside it.
extern bool repairing;
