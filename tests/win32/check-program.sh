#!/bin/sh
# Inspects a cross-built TELLAN program as the loader will see it:
#   check-program.sh <objdump> <tellan.exe> <pe32|pe32+> <windres>
# - the PE format (the shipping program is PE32, never PE32+);
# - the GUI subsystem (2), so that no console ever appears, version 6.0;
# - DllCharacteristics: ASLR, DEP and terminal-server aware;
# - VSLIB.dll imported by ordinals 1 to 4 and VSLibSetMode by name, nothing else;
# - no runtime DLL of the compiler (libgcc*, libstdc++*, libwinpthread*);
# - dialog 102 and icon group 128 among the resources;
# - PE32 only: every call of a VSLIB.dll entry point safe with a library of
#   either calling convention (see below).
set -u
objdump=$1 program=$2 format=$3 windres=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# shellcheck source=pe-header-checks.sh
. "$(dirname "$0")/pe-header-checks.sh"
check_pe_header "$objdump" "$program" "$format" 2 || exit 1

# The import list of VSLIB.dll: one line per entry, "<ordinal>" for an import
# by ordinal, "name" for one by name.
vslib=$(printf '%s\n' "$headers" | awk '
  /DLL Name:/ { inside = ($3 == "VSLIB.dll"); next }
  inside && NF == 0 { inside = 0 }
  inside && $3 == "<none>" { printf "<%d>\n", $2 + 0; next }
  inside && NF == 3 && $1 ~ /^[0-9a-f]+$/ { print $3 }' | sort | tr '\n' ' ')
[ "$vslib" = "<1> <2> <3> <4> VSLibSetMode " ] ||
  fail "VSLIB.dll imports: expected '<1> <2> <3> <4> VSLibSetMode', found '$vslib'"

# The calls into the imaging library. vslib/VSLib.h declares __cdecl (the
# caller removes the arguments), but the product's library may remove them
# itself (__stdcall), and nothing in the DLL's names tells which. So every
# call through an entry point's import slot ("call *IAT-slot", or a call of
# the import thunk "jmp *IAT-slot") must be made with the stack pointer
# saved in a callee-saved register ("mov %esp,%REG", REG not written again
# before the call) and restored from it by the instruction right after the
# call ("mov %REG,%esp"): the program's stack pointer is then the same after
# the call under either convention. Each entry point must be called.
if [ "$format" = pe32 ]; then
  base=$(printf '%s\n' "$headers" | awk '/^ImageBase/ {print $2}')
  table=$(printf '%s\n' "$headers" | awk '
    /DLL Name:/ { if ($3 == "VSLIB.dll") print "thunk", previous; inside = ($3 == "VSLIB.dll"); next }
    NF > 0 { previous = $NF }
    inside && NF == 0 { inside = 0 }
    inside && $3 == "<none>" { printf "entry <%d>\n", $2 + 0; next }
    inside && NF == 3 && $1 ~ /^[0-9a-f]+$/ { print "entry", $3 }')
  first=$(printf '%s\n' "$table" | awk '$1 == "thunk" {print $2}')
  slots="" labels="" i=0
  for label in $(printf '%s\n' "$table" | awk '$1 == "entry" {print $2}'); do
    slots="$slots $(printf '%x' $((0x$base + 0x$first + 4 * i)))"
    labels="$labels $label"
    i=$((i + 1))
  done
  # One line per call of an entry point: the entry, then "kept REG" or
  # "drifts" with the reason.
  calls=$("$objdump" -d --no-show-raw-insn "$program" | awk -v slots="$slots" -v labels="$labels" '
    BEGIN { n = split(slots, s, " "); split(labels, l, " "); for (i = 1; i <= n; i++) slot["*0x" s[i]] = l[i] }
    { line[NR] = $0 }
    function instruction(text,   f) { split(text, f, "\t"); return f[2] }
    function operand(ins,   t) { t = ins; sub(/^[a-z]+ +/, "", t); sub(/ .*/, "", t); return t }
    # Whether an instruction writes the register (as destination, by pop or
    # by exchange).
    function writes(ins, register) {
      return ins ~ ("," register "$") || ins ~ ("^pop +" register "$") || ins ~ ("^xchg .*" register)
    }
    END {
      for (i = 1; i <= NR; i++) {
        ins = instruction(line[i])
        if (ins ~ /^jmp +\*0x/ && (operand(ins) in slot)) {
          address = line[i]; sub(/^ +/, "", address); sub(/:.*/, "", address)
          thunk[address] = slot[operand(ins)]
        }
      }
      for (i = 1; i < NR; i++) {
        ins = instruction(line[i])
        if (ins !~ /^call /) continue
        target = operand(ins)
        entry = (target in slot) ? slot[target] : ((target in thunk) ? thunk[target] : "")
        if (entry == "") continue
        after = instruction(line[i + 1])
        if (after !~ /^mov +%(ebx|esi|edi|ebp),%esp$/) { print entry "\tdrifts: followed by \"" after "\""; continue }
        register = after; sub(/^mov +/, "", register); sub(/,.*/, "", register)
        saved = 0
        for (j = i - 1; j > 0; j--) {
          before = instruction(line[j])
          if (before == "" || before ~ /^ret/) break
          if (before ~ ("^mov +%esp," register "$")) { saved = 1; break }
          if (writes(before, register)) break
        }
        print entry "\t" (saved ? "kept " register : "drifts: " register " does not hold the stack pointer of the call")
      }
    }')
  for label in $labels; do
    printf '%s\n' "$calls" | grep -q "^$label	" || fail "no call of the VSLIB.dll entry $label found"
  done
  drifting=$(printf '%s\n' "$calls" | grep '	drifts') &&
    fail "VSLIB.dll entries called without the stack pointer kept: $drifting"
fi

resources=$("$windres" -i "$program" -O rc 2>/dev/null) || fail "cannot list the resources"
printf '%s\n' "$resources" | grep -Eq '^102 DIALOGEX 0, 0, 320, 200' || fail "dialog 102 missing"
printf '%s\n' "$resources" | grep -Eq '^STYLE 0x90c000c8' || fail "dialog 102: wrong style"
printf '%s\n' "$resources" | grep -Eq '^128 14 /\* RT_GROUP_ICON' || fail "icon group 128 missing"

if [ $failures -eq 0 ]; then
  echo "OK: $program ($format, GUI $subsystem_version, DllCharacteristics $characteristics, VSLIB.dll by ordinals 1-4 and VSLibSetMode, no compiler runtime)"
  [ "$format" = pe32 ] && echo "OK: every call of a VSLIB.dll entry point keeps the stack pointer in a callee-saved register"
fi
[ $failures -eq 0 ]
