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

./scripts/release-build.sh
exec build/release/shell/wx/talvor "$@"
