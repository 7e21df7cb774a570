// A plain, line-by-line version of the uniqueness repair, kept beside the tests
// as the yardstick for the library's faster search: it copies the whole board
// for every exchange test and builds every run list from scratch.
#pragma once

#include "puzzle/repair.h"

namespace reference {

// Same contract as ::fixambiguities: clears and reads the program-wide `cancel`,
// draws nextrandom() once per repair, and calls the given progress operations (any of
// which may be null) in the same order.
bool fixambiguities(int width, int height, int board[100][100], const RepairProgress& progress);

}  // namespace reference
