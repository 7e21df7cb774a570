// The end-to-end test program's board hand-over: the scripts play the real game
// and need the solution of the board on screen. When the environment variable
// PIXELSIFTER_SOLUTION_FILE names a file, every repaired board is written there;
// without it nothing is written. Only the test program pixelsifter-e2e has this;
// the shipped game does not.
#pragma once

// Replaces the file with "level <L> width <W> height <H> mines <M>", then one line
// per row from the top in the board tool's solution notation ('#' a mine, '.' an
// empty cell), each line ended by "\n".
void writesolutionfortests();
