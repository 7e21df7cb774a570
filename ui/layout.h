// Places every window of the game from the board's size, the cell size and the
// clue strips' depths, and fits the main window around them.
#pragma once

void sizewindows();
