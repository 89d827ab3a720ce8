#!/usr/bin/env bash
# The full fault sweep of the shipping i686 program, for runs by hand: every
# import failed at every call number of an ordinary run of every case, and
# always (tests/win32/faults/fault_suite.py --no-sample), as the x64 build's
# ctest sweeps its twin. The test command's i686 ctest runs a sample of it,
# as every run costs seconds under emulation.
#   tools/pe32-fault-sweep.sh [fault_suite.py options, e.g. --only malloc]
# A run that has not ended within 30 s counts as hung; on a machine busy
# with other work beside the VM, --timeout 120 tells a slow run from a hung
# one.
# Needs the i686 build with its tests (bash tests/win32/run.sh build-i686).
# Where this machine executes no 32-bit programs, the sweep runs in one boot
# of the VM of tools/vm32.sh, its Wine prefix made there, on one emulated
# CPU: hours, bounded by TELLAN_SWEEP_TIMEOUT (seconds, 12 hours by default).
# Exits with the sweep's status: 0 when every run ended as the program
# promises, nonzero with each violation printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
win32=$root/build-win32
program=$win32/tests/win32/convention-cdecl/tellan_faults.exe
if [[ ! -f $program ]]; then
  echo "pe32-fault-sweep.sh: no $program; build it first: bash tests/win32/run.sh build-i686" >&2
  exit 2
fi
wine32=$(sed -n 's/^TELLAN_WINE32:FILEPATH=//p' "$win32/CMakeCache.txt")

# shellcheck source=../tests/lib/xvfb.sh
. "$root/tests/lib/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb "$win32/sweep-xvfb.log"
# shellcheck source=../tests/lib/wine-env.sh
. "$root/tests/lib/wine-env.sh"
# A prefix of the sweep's own: the ctest's stays as the tests left it.
export WINEPREFIX=$win32/sweep-wineprefix
started=$SECONDS
set +e
(cd "$win32" && TELLAN_VM32_SCRATCH=$WINEPREFIX TELLAN_VM32_TIMEOUT=${TELLAN_SWEEP_TIMEOUT:-43200} \
  bash "$root/tools/vm32.sh" sh -c '
    sh "$1/tests/win32/wine-prefix.sh" --hold-desktop "$2" "$3" "$WINEPREFIX" >/dev/null || exit 3
    shift 3
    /usr/bin/python3 "$@"
    status=$?
    wineserver -k
    exit $status' sh "$root" "${wine32:-wine}" "$win32/tests/win32/tellan_hold_desktop.exe" \
  "$root/tests/win32/faults/fault_suite.py" --no-sample \
  --wine "${wine32:-wine}" --program "$program" --messages "$root/examples/messages" "$@")
status=$?
set -e
echo "pe32-fault-sweep.sh: status $status after $(((SECONDS - started) / 60)) minutes"
exit $status
