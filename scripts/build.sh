#!/usr/bin/env bash
# Configures the test build as ./test.sh does and builds the targets named (all when none), without
# running the tests: the quick loop while working on one library.
#   scripts/build.sh [--tsan] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=address,undefined
build=build/test
if [[ "${1:-}" == "--tsan" ]]; then
  sanitize=thread
  build=build/tsan
  shift
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi

cmake -S . -B "$build" -G Ninja "${launcher[@]}" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" \
  -DTALVOR_SANITIZE="$sanitize" -DTALVOR_WERROR=ON -DTALVOR_BUILD_TESTS=ON \
  -DCMAKE_UNITY_BUILD="${TALVOR_UNITY:-ON}" -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 >/dev/null
if [[ $# -gt 0 ]]; then
  cmake --build "$build" --target "$@"
else
  cmake --build "$build"
fi
