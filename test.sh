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
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

# Tests that open windows need a display; give them a virtual one when there is none.
with_display=()
if [[ -z "${DISPLAY:-}" ]]; then
  with_display=(xvfb-run -a)
fi
cores=$(nproc)

if [[ "${1:-}" == "--tsan" ]]; then
  # The ThreadSanitizer run keeps its own program under the journeys, where its races show.
  stage "test build" ./scripts/build.sh "$@"
  stage "tests" "${with_display[@]}" ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$cores"
  exit 0
fi

# The journeys (label user) drive the Release program, which .ci/run starts afterwards anyway: a
# person's paths through the program cost a fraction of the sanitizer build's CPU there, and every
# unit, integration and GUI test keeps the sanitizers. A journey spends most of its time waiting for
# the program, so they run while the test build compiles, the build at the lowest priority: it takes
# only the time the journeys leave. The few that start this build's program (label user_this_build)
# run with the other tests once it is built.
# With g++'s warnings as errors: the test build is clang's.
TALVOR_WERROR=ON stage "release build" ./scripts/release-build.sh
TALVOR_JOURNEY_PROGRAM="$PWD/build/release/shell/wx/talvor" ./scripts/build.sh --configure-only

journeys_log="$build/journeys.log"
# Two journeys per core: one keeps about two fifths of a core busy (the program, its display and the
# driver), the rest of its time it waits for what it asked.
run_journeys() {
  "${with_display[@]}" ctest --test-dir "$build/tests/user" --output-on-failure --no-tests=error -L '^user$' \
    -j "$((cores * 2))"
}
stage "journeys (beside the test build)" run_journeys >"$journeys_log" 2>&1 &
journeys=$!
# A failed step leaves nothing running behind it.
kill_tree() {
  local child
  for child in $(pgrep -P "$1"); do
    kill_tree "$child"
  done
  kill "$1" 2>/dev/null || true
}
trap 'kill_tree $journeys; [[ -z "${fuzz:-}" ]] || kill_tree $fuzz' EXIT

stage "test build (beside the journeys)" nice -n 19 ./scripts/build.sh

# The fuzz programs as tests/fuzz/README.md builds them, with clang, at the lowest priority: it takes
# what the journeys and then the other tests leave idle.
fuzz_log=build/fuzz-build.log
stage "fuzz build (beside the tests)" nice -n 19 ./scripts/fuzz-build.sh >"$fuzz_log" 2>&1 &
fuzz=$!

# The other tests once the journeys are done: side by side, the two would crowd the journeys' waits.
journeys_status=0
wait $journeys || journeys_status=$?
cat "$journeys_log"
tests_status=0
stage "tests" "${with_display[@]}" ctest --test-dir "$build" --output-on-failure --no-tests=error -LE '^user$' \
  -j "$cores" || tests_status=$?

fuzz_status=0
wait $fuzz || fuzz_status=$?
tail -n 40 "$fuzz_log"
trap - EXIT

if [[ $journeys_status -ne 0 || $tests_status -ne 0 ]]; then
  # The journeys' log was printed before the other tests' long one: what failed in it again, last,
  # where a reader of the output's tail finds it.
  if [[ $journeys_status -ne 0 ]]; then
    echo "test.sh: the journeys that failed, and what they said:" >&2
    # ctest prints a failed test's output after its result line, up to the next test's line; of it the
    # case's verdict, a traceback and the program's log are shown again (the trees described stay above).
    awk '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { failed = /(Failed|Timeout|Exception|Not Run)/; part = 0
                                                if (failed) print; next }
         /^ +Start +[0-9]+: / { failed = 0; next }
         !failed { next }
         /^Traceback |^the program.s log, last / { part = 1 }
         /^session folder kept: / { part = 0 }
         /^FAILED / { print; part = 0; next }
         part' "$journeys_log" | tail -n 150 >&2
  fi
  echo "test.sh: tests failed (journeys: status $journeys_status; the others: status $tests_status)" >&2
  exit 8
fi
if [[ $fuzz_status -ne 0 ]]; then
  echo "test.sh: the fuzz build failed (status $fuzz_status); its log: $fuzz_log" >&2
  exit $fuzz_status
fi
