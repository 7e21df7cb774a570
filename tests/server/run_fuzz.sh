#!/usr/bin/env bash
# Builds the request fuzzer with clang's libFuzzer and runs it from a fresh
# temporary directory.
#   run_fuzz.sh SOURCE_DIR BUILD_DIR [RUNS]     (RUNS defaults to 50000)
# Exits 77, which ctest counts as skipped, when clang or libFuzzer is missing.
set -euo pipefail

source_dir=$(cd "$1" && pwd)
build_dir=$(mkdir -p "$2" && cd "$2" && pwd)
runs=${3:-50000}
fuzzer=$build_dir/requests_fuzzer
flags=(-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

if ! command -v clang++ >/dev/null; then
  echo "clang++ is not installed: fuzzing skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$work/probe.cpp"
if ! clang++ "${flags[@]}" "$work/probe.cpp" -o "$work/probe" 2>/dev/null; then
  echo "clang++ cannot link libFuzzer here: fuzzing skipped"
  exit 77
fi

sources=("$source_dir"/server/{requesthead,query,uploadcheck,staticfiles}.cpp "$source_dir/records/uploadvalues.cpp"
         "$source_dir/tests/server/fuzz_requests.cpp")
headers=("$source_dir"/server/{requesthead,query,uploadcheck,staticfiles}.h "$source_dir/records/uploadvalues.h")
if [[ ! -x $fuzzer ]] || [[ -n $(find "${sources[@]}" "${headers[@]}" "$0" -newer "$fuzzer") ]]; then
  clang++ "${flags[@]}" -I"$source_dir" "${sources[@]}" -lz -o "$fuzzer"
fi

mkdir "$work/corpus"
cp "$source_dir"/tests/server/fuzz-seeds/* "$work/corpus/"
cd "$work"
"$fuzzer" -runs="$runs" -seed=1 -max_len=2048 -print_final_stats=1 "$work/corpus"
