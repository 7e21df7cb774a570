// The program on a desktop display: opens the display, runs the game, closes it.
#pragma once

// Returns the program's exit status; 1 when no window can be opened.
int runondesktop();
