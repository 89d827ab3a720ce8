#!/usr/bin/env bash
# Every PE32 run of the test command, from the i686 build folder, where
# 32-bit programs execute (tests/win32/pe32-lane.sh starts it in the VM of
# tools/vm32.sh, or here): the i686 ctest, whose fixture makes the Wine
# prefix, then in that same prefix the runs that the package checks queued
# (tests/lib/pe32-queue.sh), once they say that no more come.
#   pe32-guest.sh [--elsewhere LABELS] [--skip REASON]
# --elsewhere: the labels of the ctest entries that the lane has run outside
# the VM already (left out here). --skip: no 32-bit program can run (ctest
# reports its Wine tests skipped; the queued runs are named SKIPPED with the
# reason).
# Each part's time and status go to pe32-stages; exits nonzero when any
# part failed.
set -uo pipefail
elsewhere='' skip=''
while (($#)); do
  case $1 in
    --elsewhere) elsewhere=$2 ;;
    --skip) skip=$2 ;;
    *)
      echo "pe32-guest.sh: unknown argument $1" >&2
      exit 2
      ;;
  esac
  shift 2
done
here=$(cd "$(dirname "$0")" && pwd)
win32=$PWD
# The stage records stay in the build folder, which the VM shares with the
# lane that adds them to the test command's table.
export TELLAN_STAGES=$win32/pe32-stages
stage_lane=pe32 # read by stages.sh
# shellcheck source=../lib/stages.sh
. "$here/../lib/stages.sh"
# shellcheck source=../lib/wine-env.sh
. "$here/../lib/wine-env.sh"
touch "$win32/pe32-started"

failed=0
stage "  i686 ctest" ctest --output-on-failure --timeout 900 ${elsewhere:+-LE "$elsewhere"} || failed=1

queue=${TELLAN_PE32_QUEUE:-}
# shellcheck disable=SC2317 # run by stage
wait_for_queue() {
  local waited=0
  until [[ -e $queue/closed ]]; do
    if ((waited >= 3600)); then
      echo "FAIL: the package checks did not close the PE32 queue within $waited s"
      return 1
    fi
    sleep 2
    waited=$((waited + 2))
  done
}

# One queued run, in its folder and the ctest's prefix.
# shellcheck disable=SC2317 # run by stage
run_job() {
  local job=$1 what command=()
  what=$(cat "$job/what")
  # shellcheck source=/dev/null
  . "$job/command"
  if (cd "$job/files" && WINEPREFIX=$win32/wineprefix "${command[@]}") >"$job/log" 2>&1; then
    echo "ok: $what"
  else
    local status=$?
    echo "FAIL: $what: status $status:"
    grep -v '^[0-9a-f]*:\(fixme\|err\|warn\):' "$job/log" | tail -n 20
    return 1
  fi
}

if [[ -n $queue ]]; then
  stage "  waiting for the package checks" wait_for_queue || failed=1
  for job in "$queue"/*/; do
    job=${job%/}
    [[ -e $job/ready ]] || continue
    if [[ -n $skip ]]; then
      echo "SKIPPED: $(cat "$job/what"): $skip"
      continue
    fi
    stage "  $(cat "$job/what")" run_job "$job" || failed=1
  done
fi
WINEPREFIX=$win32/wineprefix wineserver -k >/dev/null 2>&1
exit $failed
