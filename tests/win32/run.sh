#!/usr/bin/env bash
# The Windows part of the test command, from a fresh clone. Both builds get
# the same tests: the unit tests, the end-to-end runs and the inspection of
# the program as the loader sees it, run by ctest under Wine with an X server
# of their own (Xvfb).
#  1. the shipping program, i686 (PE32): run by Wine's 32-bit loader as a
#     WOW64 process of a 64-bit prefix (tests/win32/pe32-lane.sh: where this
#     machine cannot execute 32-bit programs, in one boot of the VM of
#     tools/vm32.sh, its Wine prefix made there once, its fault suite
#     sampled; only where even the VM cannot start does one line say so and
#     ctest report those tests as skipped).
#  2. its x64 twin, run under wine64.
#   run.sh [PART...]   the parts, in order: build-i686, build-x64, pe32, x64
#                      (all of them when none is named)
# Exits nonzero on any failure.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${TELLAN_JOBS:-2}
win64=$root/build-win64

# A Windows configuration of CMakePresets.json (win32: build-win32, win64:
# build-win64), configured and built.
build() {
  (cd "$root" && cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j"$jobs")
}

x64_ctest() {
  # An X display of our own for Wine's windows.
  . "$root/tests/lib/xvfb.sh"
  trap 'WINEPREFIX=$win64/wineprefix wineserver -k >/dev/null 2>&1 || true; stop_xvfb' EXIT
  start_xvfb "$win64/xvfb.log"
  echo "== x64 ctest under wine64 (DISPLAY=$DISPLAY)"
  (cd "$root" && ctest --preset win64)
}

(($#)) || set -- build-i686 build-x64 pe32 x64
for part in "$@"; do
  case $part in
    build-i686)
      echo "== i686 shipping build with tests"
      build win32
      ;;
    build-x64)
      echo "== x64 build with tests"
      build win64
      ;;
    pe32) bash "$here/pe32-lane.sh" ;;
    x64) (x64_ctest) ;;
    *)
      echo "run.sh: no part '$part' (build-i686, build-x64, pe32, x64)" >&2
      exit 2
      ;;
  esac
done
