#!/usr/bin/env bash
# The shipped game must not hand out the board's solution, nor play games by
# itself: the variables that the test program reads are nowhere in its binary.
# The test program is the control: it must hold each name, or the search below
# proves nothing.
# Usage: nohandover.sh path/to/pixelsifter path/to/pixelsifter-e2e
set -euo pipefail
# grep reads every line (-c, not -q), so strings never dies of a closed pipe.
holds() { strings -a "$1" | grep -c "$2" >/dev/null; }
for name in PIXELSIFTER_SOLUTION_FILE PIXELSIFTER_NEW_GAMES; do
  holds "$2" "$name" || { echo "FAIL: the test program lacks $name; the check is blind"; exit 1; }
  if holds "$1" "$name"; then
    echo "FAIL: the shipped program $1 reads $name"
    exit 1
  fi
done
echo "PASS: PIXELSIFTER_SOLUTION_FILE and PIXELSIFTER_NEW_GAMES only in the test program"
