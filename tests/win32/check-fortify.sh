#!/bin/sh
# FORTIFY is claimed for the Windows build exactly when its binaries have it:
# the claim is a -D_FORTIFY_SOURCE of the build's compile commands, the
# evidence a checked variant of a C library function (__memcpy_chk,
# __sprintf_chk, ...) called or imported by every PE file. The stack
# protector's own __stack_chk_fail and __chk_fail, which libssp links in with
# it, are no evidence.
#   check-fortify.sh OBJDUMP COMPILE_COMMANDS.json PE_FILE...
set -u
objdump=$1
commands=$2
shift 2
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

if grep -q -- '-D_FORTIFY_SOURCE=[1-9]' "$commands"; then claimed=yes; else claimed=no; fi
for file in "$@"; do
  name=$(basename "$file")
  checked=$({ "$objdump" -t "$file"; "$objdump" -p "$file"; } 2>/dev/null |
    grep -oE '_[A-Za-z0-9]+_chk\b' | grep -vE '_(stack|fail)_chk$|^_+chk$' | sort -u | tr '\n' ' ')
  if [ "$claimed" = yes ] && [ -z "$checked" ]; then
    fail "$name: the build claims FORTIFY (-D_FORTIFY_SOURCE) but calls no checked function"
  elif [ "$claimed" = no ] && [ -n "$checked" ]; then
    fail "$name: checked functions ($checked) where the build claims no FORTIFY"
  else
    echo "ok: $name: FORTIFY claimed: $claimed; checked functions: ${checked:-none}"
  fi
done
exit $status
