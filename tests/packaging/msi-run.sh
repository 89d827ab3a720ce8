#!/bin/sh
# The MSI under Wine's msiexec in $WINEPREFIX (made first where it is not
# made yet): install, upgrade, downgrade refused, uninstall, and over the
# product's own settings (tests/packaging/msi_wine_test.py).
#   msi-run.sh FOLDER
# Exits 3 when no prefix can be made, 4 when the check fails.
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$(cd "$1" && pwd) || exit 4
# shellcheck source=../lib/wine-env.sh
. "$root/tests/lib/wine-env.sh"
if [ ! -e "$WINEPREFIX/system.reg" ]; then
  sh "$root/tests/win32/wine-prefix.sh" "$WINEPREFIX" || exit 3
fi
# One server for the run's sixty-odd starts of Wine, each of which would
# otherwise start it and the prefix's services again (about 2 s apiece).
# The services are started here, away from the test's pipes, which they
# would hold open.
wineserver -p 600 </dev/null >/dev/null 2>&1
/usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
status=0
/usr/bin/python3 "$root/tests/packaging/msi_wine_test.py" "$folder" || status=4
wineserver -k
exit $status
