#!/bin/sh
# Inspects the cross-built translators' checker as the loader will see it:
#   check-msgcheck.sh <objdump> <tellan-msgcheck.exe> <pe32|pe32+> <windres>
# - the PE format of its build;
# - the console subsystem (3), version 6.0, as the program's own GUI one;
# - DllCharacteristics as the program's: ASLR, DEP, terminal-server aware;
# - no runtime DLL of the compiler, and no VSLIB.dll: it never loads the library;
# - the string table of the built-in texts among its resources.
set -u
objdump=$1 program=$2 format=$3 windres=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# shellcheck source=pe-header-checks.sh
. "$(dirname "$0")/pe-header-checks.sh"
check_pe_header "$objdump" "$program" "$format" 3 || exit 1
for dll in $dlls; do
  case $(printf '%s' "$dll" | tr 'A-Z' 'a-z') in
    vslib.dll) fail "imports the imaging library" ;;
  esac
done
resources=$("$windres" -i "$program" -O rc 2>/dev/null) || fail "cannot list the resources"
printf '%s\n' "$resources" | grep -q 'Ordex Vistello (MRV)' || fail "the built-in texts are not in its string table"

[ $failures -eq 0 ] && echo "OK: $program ($format, console $subsystem_version, DllCharacteristics $characteristics, no compiler runtime)"
[ $failures -eq 0 ]
