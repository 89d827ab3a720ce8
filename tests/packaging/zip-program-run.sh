#!/bin/sh
# Runs the zip's tellan.exe under 32-bit Wine in $WINEPREFIX, from the
# unpacked zip's folder (VSLIB.dll copied beside the program):
#   zip-program-run.sh FOLDER
# Without its two parameters the program checks its command line and ends
# at once; it starts at all only when VSLIB.dll is found beside it. Its
# hidden dialog needs an X display. Exits with the run's status.
folder=$(cd "$1" && pwd) || exit 1
timeout 600 wine "$folder/tellan.exe"
status=$?
wineserver -k
exit $status
