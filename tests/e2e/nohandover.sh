#!/usr/bin/env bash
# The shipped game must not hand out the board's solution: the variable that the
# test program reads is nowhere in its binary. The test program is the control:
# it must hold the name, or the search below proves nothing.
# Usage: nohandover.sh path/to/pixelsifter path/to/pixelsifter-e2e
set -euo pipefail
name=PIXELSIFTER_SOLUTION_FILE
# grep reads every line (-c, not -q), so strings never dies of a closed pipe.
holds() { strings -a "$1" | grep -c "$name" >/dev/null; }
holds "$2" || { echo "FAIL: the test program lacks $name; the check is blind"; exit 1; }
if holds "$1"; then
  echo "FAIL: the shipped program $1 reads $name"
  exit 1
fi
echo "PASS: $name only in the test program"
