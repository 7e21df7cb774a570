#!/usr/bin/env bash
# Builds the records fuzzer with clang's libFuzzer and runs it from a fresh
# temporary directory.
#   run_fuzz.sh SOURCE_DIR BUILD_DIR [RUNS]     (RUNS defaults to 20000)
# Exits 77, which ctest counts as skipped, when clang or libFuzzer is missing.
set -euo pipefail

source_dir=$(cd "$1" && pwd)
build_dir=$(mkdir -p "$2" && cd "$2" && pwd)
runs=${3:-20000}
fuzzer=$build_dir/records_fuzzer
flags=(-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

if ! command -v clang++ >/dev/null; then
  echo "clang++ is not installed: fuzzing skipped"
  exit 77
fi

# Every input is written and saved several times: a memory file system keeps
# that from waiting on the disk.
scratch=/dev/shm
[[ -d $scratch && -w $scratch ]] || scratch=${TMPDIR:-/tmp}
work=$(mktemp -d -p "$scratch")
trap 'rm -rf "$work"' EXIT

echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$work/probe.cpp"
if ! clang++ "${flags[@]}" "$work/probe.cpp" -o "$work/probe" 2>/dev/null; then
  echo "clang++ cannot link libFuzzer here: fuzzing skipped"
  exit 77
fi

# The two readers and what they use; the dialogs beside them need the window layer.
sources=()
for name in besttimes datafile lines replacefile scramble settings; do sources+=("$source_dir/records/$name.cpp"); done
sources+=("$source_dir/tests/records/fuzz_records.cpp")
headers=("$source_dir"/records/{besttimes,datafile,lines,replacefile,scramble,settings}.h "$source_dir/puzzle/board.h"
         "$source_dir/tests/records/settingsstate.h")
board=$source_dir/puzzle/board.cpp
if [[ ! -x $fuzzer ]] || [[ -n $(find "${sources[@]}" "${headers[@]}" "$board" "$0" -newer "$fuzzer") ]]; then
  # Only the globals of the board are wanted. Built without coverage and one
  # function to a section, its functions (and what they call in the window
  # layer) are dropped at link time.
  clang++ -std=c++17 -g -O1 -fsanitize=address,undefined -ffunction-sections -fdata-sections \
    -I"$source_dir" -c "$board" -o "$work/board.o"
  clang++ "${flags[@]}" -Wl,--gc-sections -I"$source_dir" -I"$source_dir/tests/records" \
    "${sources[@]}" "$work/board.o" -o "$fuzzer"
fi

mkdir "$work/corpus" "$work/run"
cp "$source_dir"/tests/records/fuzz-seeds/* "$work/corpus/"
cd "$work/run"
"$fuzzer" -runs="$runs" -seed=1 -max_len=4096 -print_final_stats=1 "$work/corpus"
