# Sourced by test.sh and .ci/run: `stage NAME COMMAND...` runs the command and prints how long it took,
# in wall time and in the CPU time of everything it started, so a run shows where its minutes go.
stage() {
  local name=$1
  shift
  local TIMEFORMAT="stage: $name took %R s (CPU %U s user + %S s system)"
  time "$@"
}
