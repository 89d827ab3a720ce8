#!/bin/bash
# pre-commit's entry for the tellan-msgcheck hook: tellan-msgcheck takes one
# message file at a time, pre-commit hands over many. The hook's args (the
# options, each as --name=value) come first, then the files; each file is
# checked on its own with the options, and the exit status is the highest
# of the runs (3, a usage error, over 2, an unreadable file, over 1).
set -u
checker=${TELLAN_MSGCHECK:-tellan-msgcheck}
if ! command -v "$checker" >/dev/null 2>&1; then
  echo "pre-commit-msgcheck: $checker is not installed (or name it in TELLAN_MSGCHECK)" >&2
  exit 3
fi
options=()
files=()
for argument in "$@"; do
  if [ "${#files[@]}" -eq 0 ] && [[ $argument == --* ]]; then
    options+=("$argument")
  else
    files+=("$argument")
  fi
done
worst=0
for file in "${files[@]}"; do
  status=0
  "$checker" "${options[@]}" -- "$file" || status=$?
  if [ "$status" -gt "$worst" ]; then worst=$status; fi
done
exit "$worst"
