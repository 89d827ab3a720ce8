#!/bin/sh
# The Windows part of the test command, from a fresh clone. Both builds get
# the same tests: the unit tests, the end-to-end runs and the inspection of
# the program as the loader sees it, run by ctest under Wine with an X server
# of their own (Xvfb).
#  1. the shipping program, i686 (PE32): run by Wine's 32-bit loader as a
#     WOW64 process of a 64-bit prefix. Where this machine cannot execute
#     32-bit programs, the whole ctest runs in one boot of the VM of
#     tools/vm32.sh (its Wine prefix made in the VM, its fault suite
#     sampled); only where even the VM cannot start does one line say so
#     and ctest report those tests as skipped (the inspection of the
#     shipped program runs in any case).
#  2. its x64 twin, run under wine64.
# Exits nonzero on any failure.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${TELLAN_JOBS:-2}
win32=$root/build-win32
win64=$root/build-win64

echo "== i686 shipping build with tests"
cmake -S "$root" -B "$win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$win32" -j"$jobs"

echo "== x64 build with tests"
cmake -S "$root" -B "$win64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$win64" -j"$jobs"

# An X display of our own for Wine's windows.
. "$root/tests/lib/xvfb.sh"
cleanup() {
  WINEPREFIX=$win32/wineprefix wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$win64/wineprefix wineserver -k >/dev/null 2>&1 || true
  stop_xvfb
}
trap cleanup EXIT INT TERM
start_xvfb "$win64/xvfb.log"

wine32=$(sed -n 's/^TELLAN_WINE32:FILEPATH=//p' "$win32/CMakeCache.txt")
echo "== i686 ctest under ${wine32:-wine} (WOW64, DISPLAY=$DISPLAY)"
if reason=$(sh "$here/wine-runs.sh" "${wine32:-wine}"); then
  (cd "$win32" && ctest --output-on-failure --timeout 900)
elif where=$(bash "$root/tools/vm32.sh" --check) && [ "$where" = vm ]; then
  echo "$reason: the i686 ctest runs in a VM (tools/vm32.sh), its fault suite sampled"
  # The prefix is made in the VM (one made here by wine64 has no 32-bit
  # half), once for the whole ctest. The bound leaves room above the
  # measured quarter of an hour.
  started=$(date +%s)
  (cd "$win32" && TELLAN_VM32_SCRATCH="$win32/wineprefix" TELLAN_VM32_TIMEOUT=2400 \
    bash "$root/tools/vm32.sh" ctest --output-on-failure --timeout 900)
  echo "i686 ctest in the VM: $(($(date +%s) - started)) s"
else
  echo "i686 Wine tests SKIPPED: $reason, and no VM runs them: $where"
  echo "  only the inspection of the shipping program runs"
  (cd "$win32" && ctest --output-on-failure --timeout 900)
fi

echo "== x64 ctest under wine64 (DISPLAY=$DISPLAY)"
(cd "$win64" && ctest --output-on-failure --timeout 900)
