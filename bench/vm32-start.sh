#!/usr/bin/env bash
# Measures what the PE32 runs of the test command pay for in the VM of
# tools/vm32.sh (emulated by TCG): making a Wine prefix, and starting the
# shipping tellan.exe (no arguments: it starts and ends) and Wine's cmd.exe
# a number of times in that prefix, with the wineserver kept running as the
# tests keep it. Prints one line of seconds. Needs the i686 build
# (bash tests/win32/run.sh build-i686).
#
#   bash bench/vm32-start.sh        # on a quiet machine; TELLAN_BENCH_RUNS starts (5)
#
# To weigh a change of the VM's settings, run it on the commit before and the
# commit after, one after the other: a run varies by some 10 %.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
win32=$root/build-win32
[[ -f $win32/bin/tellan.exe ]] || {
  echo "no $win32/bin/tellan.exe: bash tests/win32/run.sh build-i686 first" >&2
  exit 1
}
runs=${TELLAN_BENCH_RUNS:-5}
wine32=$(sed -n 's/^TELLAN_WINE32:FILEPATH=//p' "$win32/CMakeCache.txt")
prefix=$(mktemp -d /tmp/tellan-bench-prefix.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cd "$win32"
# The prefix lies in the VM's memory, as the test command's does.
TELLAN_VM32=${TELLAN_VM32:-vm} TELLAN_VM32_SCRATCH=$prefix \
  bash "$root/tools/vm32.sh" env WINEPREFIX="$prefix" bash -c '
set -eu
. "$1/tests/lib/wine-env.sh"
runs=$2 wine32=${3:-wine}
now() { date +%s.%N; }
seconds() { echo "$2 - $1" | bc; }
t0=$(now)
wineserver -p 600 </dev/null >/dev/null 2>&1
/usr/lib/wine/wine64 wineboot -u </dev/null >/dev/null 2>&1
t1=$(now)
for _ in $(seq "$runs"); do "$wine32" bin/tellan.exe </dev/null >/dev/null 2>&1; done
t2=$(now)
for _ in $(seq "$runs"); do "$wine32" cmd /c exit </dev/null >/dev/null 2>&1; done
t3=$(now)
wineserver -k
echo "$(uname -m) $(nproc) CPU: prefix $(seconds "$t0" "$t1") s;" \
  "$runs x tellan.exe $(seconds "$t1" "$t2") s;" \
  "$runs x cmd /c exit $(seconds "$t2" "$t3") s"
' bench "$root" "$runs" "$wine32"
