// Test-only: the end-to-end test plays the real program and needs the solution of
// the board on screen. When the environment variable PIXELSIFTER_SOLUTION_FILE
// names a file, every repaired board is written there; without it nothing is
// written. Players never set it.
#pragma once

// Replaces the file with "level <L> width <W> height <H> mines <M>", then one line
// per row from the top in the board tool's solution notation ('#' a mine, '.' an
// empty cell), each line ended by "\n".
void writesolutionfortests();
