// The end-to-end test program's board hand-over: the scripts play the real game
// and need the solution of the board on screen. When the environment variable
// PIXELSIFTER_SOLUTION_FILE names a file, every repaired board is written there;
// without it nothing is written. When PIXELSIFTER_BOARD_FILE names a file in the
// same notation whose size matches the level, that board replaces each repaired
// one, so that two runs of a script play the same board. Only the test program
// pixelsifter-e2e has this; the shipped game does not.
#pragma once

// Replaces the file with "level <L> width <W> height <H> mines <M>", then one line
// per row from the top in the board tool's solution notation ('#' a mine, '.' an
// empty cell), each line ended by "\n".
void writesolutionfortests();

// Puts the board of PIXELSIFTER_BOARD_FILE in place of the one just made. A file
// that is missing, of another size or with another number of mines changes nothing.
void readboardfortests();
