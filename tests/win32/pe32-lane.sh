#!/usr/bin/env bash
# The PE32 lane of the test command: every run of a 32-bit Windows program
# (tests/win32/pe32-guest.sh: the i686 ctest with its fault sample, then the
# runs the package checks queue) in one go, so that one Wine prefix serves
# them all. Where this machine executes 32-bit programs they run here;
# elsewhere in one boot of the VM of tools/vm32.sh, which makes the prefix
# there; where not even the VM can start, one line says why, ctest reports
# its Wine tests skipped (the inspection of the shipped program runs in any
# case) and each queued run is named SKIPPED.
# The test command starts it beside its Linux stages, as soon as the i686
# build exists. Each part's time goes to the stage table ($TELLAN_STAGES)
# or, when run alone, is printed. Exits nonzero when any part failed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
win32=$root/build-win32

# An X display for Wine's windows: the VM serves one of the same number.
# shellcheck source=../lib/xvfb.sh
. "$root/tests/lib/xvfb.sh"
cleanup() {
  WINEPREFIX=$win32/wineprefix wineserver -k >/dev/null 2>&1 || true
  stop_xvfb
}
trap cleanup EXIT
start_xvfb "$win32/xvfb.log" || exit 1

rm -f "$win32/pe32-stages" "$win32/pe32-started"
wine32=$(sed -n 's/^TELLAN_WINE32:FILEPATH=//p' "$win32/CMakeCache.txt")
# TELLAN_VM32=vm takes the VM even where 32-bit programs run here, as
# tools/vm32.sh does: the way to measure a machine that cannot run them.
native=false
if [[ ${TELLAN_VM32:-auto} == vm ]]; then
  reason="TELLAN_VM32=vm"
elif reason=$(sh "$here/wine-runs.sh" "${wine32:-wine}"); then
  native=true
fi
if $native; then
  echo "== every PE32 run here, under ${wine32:-wine} (WOW64, DISPLAY=$DISPLAY)"
  (cd "$win32" && bash "$here/pe32-guest.sh")
  status=$?
else
  echo "== $reason: every PE32 run in one boot of the VM of tools/vm32.sh, its fault suite sampled"
  # The entries that run no 32-bit program (the inspection of the files, the
  # compile-time checks) take seconds here and minutes emulated.
  host_labels="inspection|layers|launcher"
  (
    cd "$win32" || exit 1
    TELLAN_STAGES=$win32/pe32-stages
    stage_lane=pe32 # read by stages.sh
    # shellcheck source=../lib/stages.sh
    . "$root/tests/lib/stages.sh"
    stage "  i686 ctest entries without a 32-bit run, here" \
      ctest --output-on-failure -L "$host_labels"
  )
  host_status=$?
  # The prefix is made in the VM (one made here by wine64 has no 32-bit
  # half), in memory, once. The bound leaves room above the measured
  # forty minutes of the ctest and the queued runs.
  (cd "$win32" && TELLAN_VM32_SCRATCH="$win32/wineprefix" \
    TELLAN_VM32_TIMEOUT=${TELLAN_PE32_TIMEOUT:-5400} \
    bash "$root/tools/vm32.sh" bash "$here/pe32-guest.sh" --elsewhere "$host_labels")
  status=$?
  # 125 before the guest began: no VM starts here (vm32.sh said why).
  if ((status == 125)) && [[ ! -e $win32/pe32-started ]]; then
    echo "i686 Wine runs SKIPPED: $reason, and no VM of tools/vm32.sh starts (its reason above)"
    echo "  only the inspection of the shipping program ran (above)"
    (cd "$win32" && bash "$here/pe32-guest.sh" --elsewhere "$host_labels" --skip "$reason, and no VM starts")
    status=$?
  fi
  ((host_status == 0)) || status=1
fi

if [[ -n ${TELLAN_STAGES:-} ]]; then
  cat "$win32/pe32-stages" >>"$TELLAN_STAGES" 2>/dev/null
else
  TELLAN_STAGES=$win32/pe32-stages
  # shellcheck source=../lib/stages.sh
  . "$root/tests/lib/stages.sh"
  stage_started_at=0 # the total is the lane's, from its start
  stage_table
fi
exit "$status"
