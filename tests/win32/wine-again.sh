#!/usr/bin/env bash
# Starts a Wine program, and starts it again when Wine ended it before it ran.
#   wine-again.sh [--ran-if-output REGEX] [--ran-if-file FILE] COMMAND...
# Once in a long while Wine ends a start within milliseconds, with a failure
# status and not a word, before the program ran (a CI run lost a test that
# way after dozens of clean runs). Such a start says nothing of the program,
# so it is made again, at most twice, with a notice on standard error. A start
# that ended in status 0, or whose program showed that it ran (a line of its
# output matching REGEX, e.g. GoogleTest's banner; FILE made by it) is never
# made again, so a program that ran and failed still fails. Without either
# sign, any failure counts as Wine's (a step such as wineboot, which can
# always be made again).
# Its output and exit status are the last start's. With --ran-if-output the
# output goes through a pipe; without it the command keeps ours, which the
# services a Wine step leaves running may hold open.
set -uo pipefail
pattern='' file=''
while (($#)); do
  case $1 in
    --ran-if-output) pattern=$2 ;;
    --ran-if-file) file=$2 ;;
    *) break ;;
  esac
  shift 2
done
output=
if [[ -n $pattern ]]; then
  output=$(mktemp)
  trap 'rm -f "$output"' EXIT
fi
attempt=1
while :; do
  if [[ -n $pattern ]]; then
    "$@" 2>&1 | tee "$output"
    status=${PIPESTATUS[0]}
  else
    "$@"
    status=$?
  fi
  if ((status == 0 || attempt >= 3)) ||
    { [[ -n $pattern ]] && grep -Eq -e "$pattern" "$output"; } ||
    { [[ -n $file ]] && [[ -e $file ]]; }; then
    exit "$status"
  fi
  echo "wine-again: Wine ended $(basename "$1") ${2:+$(basename "$2") }with status $status before it ran" \
    "(attempt $attempt of 3); starting it again" >&2
  attempt=$((attempt + 1))
done
