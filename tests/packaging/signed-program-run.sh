#!/bin/sh
# The Windows tests' own box check on the signed tellan.exe beside the
# signed VSLIB.dll, under 32-bit Wine in $WINEPREFIX (made first where it is
# not made yet): the box appears and is dismissed, the run ends with status
# 0, the library starts and closes, the list is deleted.
#   signed-program-run.sh FOLDER
# Exits 3 when no prefix can be made, 4 when the check fails.
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$(cd "$1" && pwd) || exit 4
if [ ! -e "$WINEPREFIX/system.reg" ]; then
  sh "$root/tests/win32/wine-prefix.sh" "$WINEPREFIX" || exit 3
fi
/usr/bin/python3 "$root/tests/win32/windows_box_test.py" --wine /usr/lib/wine/wine \
  --program "$folder/tellan.exe" || exit 4
