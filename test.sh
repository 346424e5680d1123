#!/usr/bin/env bash
# Installs what is missing, builds the test configuration and runs every test.
#   ./test.sh          AddressSanitizer + UndefinedBehaviorSanitizer build, all labels
#   ./test.sh --tsan   ThreadSanitizer build, all labels
set -euo pipefail
cd "$(dirname "$0")"
# shellcheck source=scripts/stage.sh
source scripts/stage.sh

stage "set-up" ./scripts/setup.sh

# Every C++ file of ours follows .clang-format.
format_check() {
  git ls-files '*.h' '*.cpp' | xargs -P "$(nproc)" -n 50 clang-format --dry-run 2>&1 |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u
}
TIMEFORMAT="stage: format check took %R s (CPU %U s user + %S s system)"
time mapfile -t misformatted < <(format_check)
if [[ ${#misformatted[@]} -gt 0 ]]; then
  echo "test.sh: these files are not formatted as .clang-format says:" >&2
  printf '  %s\n' "${misformatted[@]}" >&2
  echo "fix with: clang-format -i ${misformatted[*]}" >&2
  exit 1
fi

build=build/test
if [[ "${1:-}" == "--tsan" ]]; then
  build=build/tsan
fi

# The test build from nothing takes about 5 GB, the fuzz and Release builds a few more; a full disk shows up only as a linker error deep in the log.
free_gb=$(df -P --block-size=1G . | awk 'NR == 2 { print $4 }')
if [[ ! -d "$build" && "$free_gb" -lt 12 ]]; then
  echo "test.sh: only ${free_gb} GB free here; the test build needs about 5 GB, the fuzz and Release builds more" >&2
fi
# The journeys (label user) drive the Release program, which .ci/run starts afterwards anyway: a
# person's paths through the program cost a fraction of the sanitizer build's CPU there, and every
# unit, integration and GUI test keeps the sanitizers. The ThreadSanitizer run keeps its own program
# under the journeys, where its races show.
if [[ "${1:-}" == "--tsan" ]]; then
  stage "test build" ./scripts/build.sh "$@"
else
  stage "release build" ./scripts/release-build.sh
  TALVOR_JOURNEY_PROGRAM="$PWD/build/release/shell/wx/talvor" stage "test build" ./scripts/build.sh "$@"
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

ctest_cmd=(ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)")
# Tests that open windows need a display; give them a virtual one when there is none.
if [[ -z "${DISPLAY:-}" ]]; then
  stage "tests" xvfb-run -a "${ctest_cmd[@]}"
else
  stage "tests" "${ctest_cmd[@]}"
fi

# The fuzz programs as tests/fuzz/README.md builds them, with clang (not under ThreadSanitizer).
if [[ "${1:-}" != "--tsan" ]]; then
  stage "fuzz build" ./scripts/fuzz-build.sh
fi
