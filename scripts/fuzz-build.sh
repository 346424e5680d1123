#!/usr/bin/env bash
# The libFuzzer build of tests/fuzz/README.md, every fuzz program and the seed corpora, in build/fuzz
# (clang 14; ccache when there is one). test.sh runs it, so that the documented build keeps building.
#   scripts/fuzz-build.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/ccache.sh
source scripts/ccache.sh

CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-g1 -O1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-g1 -O1" -DTALVOR_FUZZ=ON \
  -DCMAKE_UNITY_BUILD="${TALVOR_UNITY:-ON}" -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
if [[ $# -gt 0 ]]; then
  cmake --build build/fuzz --target "$@"
else
  # Every target the fuzz folder's list names ("name:Source").
  targets=(fuzz_seeds)
  while read -r name; do
    targets+=("fuzz_$name")
  done < <(awk '/^set\(FUZZ_TARGETS/,/\)/' tests/fuzz/CMakeLists.txt | tr ' ()' '\n\n\n' | sed -n 's/^\([a-z]*\):.*/\1/p')
  cmake --build build/fuzz --target "${targets[@]}"
fi
