#!/usr/bin/env bash
# The save-failure cases need a user whom file permissions bind, and root is
# not one: run as root (as CI runs), records_tests skips them. This runs them
# again as the unprivileged user nobody, and fails if any fails or is skipped.
# Usage: unprivileged.sh path/to/records_tests. Exit 77 means skipped.
set -euo pipefail

tests=$(readlink -f "$1")
if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: not root, so records_tests runs these cases itself"
  exit 77
fi
if ! command -v runuser >/dev/null || ! runuser -u nobody -- test -x "$tests"; then
  echo "SKIP: the user nobody cannot run $tests from here"
  exit 77
fi

status=0
output=$(cd / && runuser -u nobody -- "$tests" --gtest_filter='Kinds/SaveFailure.*' 2>&1) || status=$?
echo "$output" | grep -E '^\[ +(OK|FAILED|SKIPPED|PASSED) +\]' || true
((status == 0)) || { echo "FAIL: the save-failure cases failed as nobody"; exit 1; }
if grep -q '^\[  SKIPPED \]' <<<"$output"; then
  echo "FAIL: cases were skipped even as nobody"
  exit 1
fi
echo "PASS: every save-failure case ran as nobody"
