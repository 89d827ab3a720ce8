#!/usr/bin/env bash
# Runs every test of TELLAN: the static checks (clang-format, clang-tidy,
# cppcheck, hardening-check), the Linux build (unit and end-to-end tests, and
# that every relative link of README.md and docs/ resolves), the
# same under AddressSanitizer and UndefinedBehaviorSanitizer, a short run of
# every fuzz harness, and the Windows builds: the shipping i686 program and its
# x64 twin, each inspected and tested under Wine; and the packages a user
# installs (built, checked, installed and removed, rebuilt bit for bit from
# clean clones, signed with a throwaway certificate).
#
# Two lanes run side by side, so that both cores work: the PE32 lane
# (tests/win32/pe32-lane.sh) runs every 32-bit Windows program, the i686
# ctest and the packages' tellan.exe, in one go and one Wine prefix (on a
# machine that cannot execute 32-bit programs, in one boot of the VM of
# tools/vm32.sh, which emulates one CPU; reported as skipped only where even
# that cannot start); it starts as soon as the i686 build exists, and its
# output follows the Linux lane's, whole. The command fails when either
# lane fails; at its end a table gives each stage's wall time and result.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${TELLAN_JOBS:-2}
# shellcheck source=lib/stages.sh
. tests/lib/stages.sh
# shellcheck source=lib/pe32-queue.sh
. tests/lib/pe32-queue.sh

lane_log=$(mktemp /tmp/tellan-pe32-lane.XXXXXX)
lane_pid=
# The PE32 lane's end: its output, its status folded into ours.
join_lane() {
  local status=0
  [[ -n $lane_pid ]] || return 0
  pe32_close_queue
  echo "=== The PE32 lane (its output, as it ran)"
  wait "$lane_pid" || status=$?
  lane_pid=
  cat "$lane_log"
  ((status == 0)) || echo "FAIL: the PE32 lane ended with status $status"
  return $status
}
finish() {
  local status=$?
  # A failure of the Linux lane still waits for the PE32 lane (a VM run is
  # not cut short) and shows what it found.
  join_lane || status=1
  rm -f "$lane_log"
  stage_table
  rm -f "$TELLAN_STAGES"
  ((status == 0)) && echo "All test suites passed." || echo "The test command FAILED."
  exit $status
}
trap finish EXIT

# A Linux configuration of CMakePresets.json: configured, built, tested.
run_linux() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j"$jobs"
  ctest --preset "$1" -j"$jobs"
}
start_pe32_lane() {
  export TELLAN_PE32_QUEUE=$root/build-win32/pe32-queue
  rm -rf "$TELLAN_PE32_QUEUE"
  mkdir -p "$TELLAN_PE32_QUEUE"
  stage_lane=pe32 stage "PE32 lane in all (started here)" bash tests/win32/run.sh pe32 >"$lane_log" 2>&1 &
  lane_pid=$!
  echo "=== PE32 lane started beside the Linux stages (its output at the end)"
}

# The commit whose packages this run makes, for the clean rebuilds to be of
# the same one, however long the run and whatever is committed meanwhile;
# dist/ is compared with them only when the checkout held nothing
# uncommitted at the start.
reproduce_commit=
if [[ -z $(git status --porcelain --untracked-files=no 2>/dev/null || echo unknown) ]]; then
  reproduce_commit=$(git rev-parse HEAD)
fi

stage "installs" bash tools/install-deps.sh
stage "i686 build" bash tests/win32/run.sh build-i686
start_pe32_lane
# The Linux lane yields the CPU to the PE32 lane: in the VM of vm32.sh the
# PE32 lane is the longer one, and with a core's share taken by the Linux
# lane's builds its emulated CPU slows most (measured: its end-to-end
# program 317-355 s yielded to, 485 s not).
renice -n 10 -p $$ >/dev/null
# The packages first: the PE32 lane runs their tellan.exe once its ctest
# has ended, in its prefix (tests/lib/pe32-queue.sh).
stage "packages" bash tools/make-packages.sh
stage "package checks (installed, zip)" bash tests/packaging/check-packages.sh
stage "signing" bash tests/packaging/check-signing.sh
pe32_close_queue
# From here on no stage builds on another's success: a failure is recorded
# and the rest still run, so that one run shows every failure.
failures=0
keep_going() { stage "$@" || failures=$((failures + 1)); }
keep_going "static checks" bash tests/analysis/run.sh
keep_going "tools/vm32.sh's own checks" bash tests/tools/vm32-test.sh
keep_going "Linux build and ctest" run_linux debug
keep_going "ASan and UBSan build and ctest" run_linux asan
keep_going "fuzz" bash tests/fuzz/run.sh
keep_going "x64 build" bash tests/win32/run.sh build-x64
keep_going "x64 ctest" bash tests/win32/run.sh x64
# Two more clean builds of the packages, compared with each other and with
# dist/.
keep_going "reproducible packages" env TELLAN_REPRODUCE_COMMIT="$reproduce_commit" \
  bash tests/packaging/check-reproducible.sh ${reproduce_commit:+dist}
join_lane
((failures == 0))
