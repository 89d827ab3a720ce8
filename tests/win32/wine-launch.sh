#!/usr/bin/env bash
# Runs one test program of the suite under Wine:
#   wine-launch.sh [--skip-unrunnable STATUS] WINE PROGRAM [ARGUMENT...]
# Its output and exit status are the program's. With --skip-unrunnable, a
# Wine that cannot run on this machine at all (the 32-bit loader without
# 32-bit execution) makes the launch exit with STATUS, which ctest reports as
# a skipped test, instead of failing it or passing it.
# A launch that Wine ended before the program's main ran is made again
# (wine-again.sh): every test program of the suite prints GoogleTest's banner
# first, which tells a launch that ran.
set -uo pipefail
skip_status=
if [ "${1-}" = --skip-unrunnable ]; then
  skip_status=$2
  shift 2
fi
wine=$1
shift
if [ -n "$skip_status" ] && ! reason=$(sh "$(dirname "$0")/wine-runs.sh" "$wine"); then
  echo "SKIPPED: $reason"
  exit "$skip_status"
fi
exec bash "$(dirname "$0")/wine-again.sh" --ran-if-output '^Running main\(\) from|^\[==========\]' \
  "$wine" "$@"
