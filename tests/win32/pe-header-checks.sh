# shellcheck shell=sh
# The PE header checks that every cross-built program of TELLAN shares, for
# the inspection scripts to source (POSIX sh). They use fail() of the script.
#   check_pe_header OBJDUMP PROGRAM FORMAT SUBSYSTEM
# FORMAT is pe32 or pe32+, SUBSYSTEM 2 (GUI) or 3 (console). Checks the
# format, the subsystem and its version 6.0, the DllCharacteristics that
# current Windows expects of an application (ASLR: DYNAMIC_BASE 0x40, on x64
# with HIGH_ENTROPY_VA 0x20; DEP: NX_COMPAT 0x100; TERMINAL_SERVER_AWARE
# 0x8000; nothing else) and that no runtime DLL of the compiler is imported.
# Sets headers (objdump -p), dlls (the imported DLLs), characteristics and
# subsystem_version; returns nonzero when the program cannot be read.
check_pe_header() {
  headers=$("$1" -p "$2") || { fail "cannot read $2"; return 1; }
  magic=$(printf '%s\n' "$headers" | awk '/^Magic/ {print $2}')
  case $3 in
    pe32) [ "$magic" = 010b ] || fail "expected PE32 (magic 010b), found $magic"; wanted=00008140 ;;
    pe32+) [ "$magic" = 020b ] || fail "expected PE32+ (magic 020b), found $magic"; wanted=00008160 ;;
  esac
  subsystem=$(printf '%s\n' "$headers" | awk '/^Subsystem/ {print $2}')
  [ "$subsystem" = "0000000$4" ] || fail "expected subsystem $4, found $subsystem"
  characteristics=$(printf '%s\n' "$headers" | awk '/^DllCharacteristics/ {print $2}')
  [ "$characteristics" = "$wanted" ] ||
    fail "DllCharacteristics: expected $wanted (ASLR, DEP, terminal-server aware), found $characteristics"
  subsystem_version=$(printf '%s\n' "$headers" |
    awk '/^MajorSubsystemVersion/ {major = $2} /^MinorSubsystemVersion/ {minor = $2} END {print major "." minor}')
  [ "$subsystem_version" = 6.0 ] || fail "subsystem version: expected 6.0, found $subsystem_version"
  dlls=$(printf '%s\n' "$headers" | awk '/DLL Name:/ {print $3}')
  for dll in $dlls; do
    case $(printf '%s' "$dll" | tr 'A-Z' 'a-z') in
      libgcc* | libstdc++* | libwinpthread*) fail "imports the compiler runtime $dll" ;;
    esac
  done
}
