#!/usr/bin/env bash
# Configures and builds the Release program in build/release: what ./run.sh starts and what the
# journeys of ./test.sh drive.
#   scripts/release-build.sh
# TALVOR_WERROR=ON|OFF: warnings as errors (test.sh sets it); unset, the build keeps what it had.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/ccache.sh
source scripts/ccache.sh
werror=()
if [[ -n "${TALVOR_WERROR:-}" ]]; then
  werror=(-DTALVOR_WERROR="$TALVOR_WERROR")
fi
cmake -S . -B build/release -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DTALVOR_BUILD_TESTS=OFF -DTALVOR_SANITIZE= "${werror[@]}" -DCMAKE_UNITY_BUILD="${TALVOR_UNITY:-ON}" \
  -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
cmake --build build/release --target talvor
