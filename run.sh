#!/usr/bin/env bash
# Builds TALVOR Vare (Release, build/release) and starts it; arguments go to the program:
#   ./run.sh [PATH...]      files, workspaces (.cws) or projects (.cpj) to open
#   ./run.sh --bench        starts, shows the window with the sample, prints the times and ends
# Without a path the bundled sample workspace opens.
set -euo pipefail
cd "$(dirname "$0")"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run.sh: no display. Run it from a desktop session, or under a virtual display:" >&2
  echo "    xvfb-run -a ./run.sh $*" >&2
  if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is not installed: it comes with Debian's package xvfb (sudo apt-get install xvfb)." >&2
  fi
  exit 1
fi

./scripts/setup.sh --run

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
cmake -S . -B build/release -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DTALVOR_BUILD_TESTS=OFF -DTALVOR_SANITIZE= -DCMAKE_UNITY_BUILD="${TALVOR_UNITY:-ON}" \
  -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 >/dev/null
cmake --build build/release --target talvor
exec build/release/shell/wx/talvor "$@"
