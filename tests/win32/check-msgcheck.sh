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

headers=$("$objdump" -p "$program") || { echo "FAIL: cannot read $program"; exit 1; }
magic=$(printf '%s\n' "$headers" | awk '/^Magic/ {print $2}')
case $format in
  pe32) [ "$magic" = 010b ] || fail "expected PE32 (magic 010b), found $magic"; wanted=00008140 ;;
  pe32+) [ "$magic" = 020b ] || fail "expected PE32+ (magic 020b), found $magic"; wanted=00008160 ;;
esac
subsystem=$(printf '%s\n' "$headers" | awk '/^Subsystem/ {print $2}')
[ "$subsystem" = 00000003 ] || fail "expected the console subsystem 3, found $subsystem"
characteristics=$(printf '%s\n' "$headers" | awk '/^DllCharacteristics/ {print $2}')
[ "$characteristics" = "$wanted" ] ||
  fail "DllCharacteristics: expected $wanted (ASLR, DEP, terminal-server aware), found $characteristics"
subsystem_version=$(printf '%s\n' "$headers" |
  awk '/^MajorSubsystemVersion/ {major = $2} /^MinorSubsystemVersion/ {minor = $2} END {print major "." minor}')
[ "$subsystem_version" = 6.0 ] || fail "subsystem version: expected 6.0, found $subsystem_version"
for dll in $(printf '%s\n' "$headers" | awk '/DLL Name:/ {print $3}'); do
  case $(printf '%s' "$dll" | tr 'A-Z' 'a-z') in
    libgcc* | libstdc++* | libwinpthread*) fail "imports the compiler runtime $dll" ;;
    vslib.dll) fail "imports the imaging library" ;;
  esac
done
resources=$("$windres" -i "$program" -O rc 2>/dev/null) || fail "cannot list the resources"
printf '%s\n' "$resources" | grep -q 'Ordex Vistello (MRV)' || fail "the built-in texts are not in its string table"

[ $failures -eq 0 ] && echo "OK: $program ($format, console $subsystem_version, DllCharacteristics $characteristics, no compiler runtime)"
[ $failures -eq 0 ]
