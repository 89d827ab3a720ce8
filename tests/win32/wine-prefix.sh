#!/bin/sh
# Creates (or refreshes) the Wine prefix of the test run and leaves its
# wineserver running for a while, so that the tests do not each pay for the
# start-up. No Mono or Gecko installer may be offered: the prefix needs
# neither. The server and the prefix's services outlive this script, so they
# must not keep its output open: ctest waits for that to close.
#   wine-prefix.sh [--hold-desktop LOADER PROGRAM] PREFIX [WINE SKIP-STATUS]
# With WINE, the loader the tests run with: where it cannot run at all, no
# prefix is made and the script exits with SKIP-STATUS (a skipped test).
# With --hold-desktop, PROGRAM (tests/win32/HoldDesktop.c) is started by
# LOADER to keep the session's desktop open until wineserver -k ends it.
holder_loader='' holder=''
if [ "${1:-}" = --hold-desktop ]; then
  holder_loader=$2 holder=$3
  shift 3
fi
prefix=$1
if [ $# -ge 3 ] && ! reason=$(sh "$(dirname "$0")/wine-runs.sh" "$2"); then
  echo "SKIPPED: $reason"
  exit "$3"
fi
. "$(dirname "$0")/../lib/wine-env.sh"
export WINEPREFIX="$prefix"
mkdir -p "$prefix" || exit 1
wineserver -p 600 </dev/null >/dev/null 2>&1
# No window manager runs on the tests' X display. Wine leaves the placing of
# a window to one unless told it is alone ("Managed"), and then waits two
# seconds for it at every window that closes: every message box.
# Now and then Wine ends a program before it ran, with no word: both steps
# can be made again, and are (wine-again.sh, without a pipe, which the
# services these steps start would hold open).
again() {
  bash "$(dirname "$0")/wine-again.sh" "$@"
}
{
  again /usr/lib/wine/wine64 wineboot -u &&
    again /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
} </dev/null >"$prefix.wineboot.log" 2>&1 || {
  cat "$prefix.wineboot.log"
  exit 1
}
if [ -n "$holder" ]; then
  "$holder_loader" "$holder" </dev/null >/dev/null 2>&1 &
  echo "Desktop held open by $holder"
fi
echo "Wine prefix ready: $prefix"
