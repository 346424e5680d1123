#!/usr/bin/env bash
# Configures the test build as ./test.sh does and builds the targets named (all when none), without
# running the tests: the quick loop while working on one library.
#   scripts/build.sh [--tsan] [--configure-only | TARGET...]
# TALVOR_JOURNEY_PROGRAM=PATH: the journeys (label user) drive that program (./test.sh gives them the
# Release one); unset, they drive this build's own, so that they follow the code being worked on.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=address,undefined
build=build/test
if [[ "${1:-}" == "--tsan" ]]; then
  sanitize=thread
  build=build/tsan
  shift
fi

# shellcheck source=scripts/ccache.sh
source scripts/ccache.sh

# clang compiles the sanitizer builds in about 70 % of g++'s CPU time; g++ keeps building the Release
# program (scripts/release-build.sh), whose warnings test.sh also treats as errors.
cmake -S . -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" \
  -DTALVOR_SANITIZE="$sanitize" -DTALVOR_WERROR=ON -DTALVOR_BUILD_TESTS=ON \
  -DTALVOR_JOURNEY_PROGRAM="${TALVOR_JOURNEY_PROGRAM:-}" \
  -DCMAKE_UNITY_BUILD="${TALVOR_UNITY:-ON}" -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
if [[ "${1:-}" == "--configure-only" ]]; then
  exit 0
elif [[ $# -gt 0 ]]; then
  cmake --build "$build" --target "$@"
else
  cmake --build "$build"
fi
