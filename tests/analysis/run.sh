#!/usr/bin/env bash
# The static checks of the test command, each with zero findings:
# - clang-tidy (.clang-tidy) over every source of the Linux program, its
#   message-file module and the stand-in library, in a Release build of
#   their own, whose binaries then go through
# - hardening-check: stack protector, read-only relocations and immediate
#   binding for every binary; FORTIFY for those with a call it can protect;
#   clang-tidy reads the Windows sources of the i686 build too, as clang
#   with mingw-w64's headers, each source of both builds once where it is
#   platform-neutral (tidy_units.py);
# - cppcheck (warning, performance, portability) over the same sources and
#   over the Windows sources of the i686 build (build-win32, configured here
#   when it is not there yet);
# - clang-format (.clang-format): every C and C++ file of the checkout as the
#   style has it;
# - shellcheck and pyflakes over every tracked shell and Python file
#   (lint-glue.sh).
# An intentional exception is suppressed where it stands (NOLINT, cppcheck-
# suppress), with its reason.
#   tests/analysis/run.sh [--fix-format]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
jobs=${TELLAN_JOBS:-2}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

sources() { git ls-files -- '*.c' '*.cpp' '*.h'; }
if [[ ${1:-} == --fix-format ]]; then
  sources | xargs clang-format -i
  exit 0
fi

bash "$root/tests/analysis/lint-glue.sh" "$root" || fail "the shell or Python glue (above)"

echo "== clang-format"
if sources | xargs clang-format --dry-run --Werror 2>"$root/build-analysis.format.log"; then
  echo "ok: every file in the style of .clang-format"
else
  fail "not formatted (bash tests/analysis/run.sh --fix-format mends it):"
  grep 'error:' "$root/build-analysis.format.log" | cut -d: -f1 | sort -u | sed 's/^/  /'
fi
rm -f "$root/build-analysis.format.log"

# Only the product's own code: no test suite, as a user builds it.
build=$root/build-analysis
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTELLAN_BUILD_TESTS=OFF \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null

echo "== clang-tidy"
tidy_log=$build/clang-tidy.log
mapfile -t units < <(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    print(entry["file"])' "$build/compile_commands.json")
if printf '%s\0' "${units[@]}" |
  xargs -0 -n 4 -P "$jobs" clang-tidy --quiet -p "$build" >"$tidy_log" 2>&1; then
  echo "ok: clang-tidy, ${#units[@]} files"
else
  fail "clang-tidy:"
  grep -E 'warning:|error:' "$tidy_log" | sort -u
fi

# The Windows sources as the i686 build compiles them, read by clang with
# mingw-w64's C++ library and Windows headers (GCC's own intrinsic headers
# are not clang's, so clang keeps its own).
win32=$root/build-win32
if [[ ! -f $win32/compile_commands.json ]]; then
  cmake --preset win32 >/dev/null
fi
triple=i686-w64-mingw32
cxx_include=$("$triple-g++-posix" -print-file-name=include)/c++
# The product's own units, a source of both builds read once, in the Linux
# configuration, where it is platform-neutral (tidy_units.py says when).
mkdir -p "$build/windows"
mapfile -t windows_units < <(python3 "$root/tests/analysis/tidy_units.py" "$root" \
  "$build/compile_commands.json" "$win32/compile_commands.json" "$build/windows/compile_commands.json")
if printf '%s\0' "${windows_units[@]}" |
  xargs -0 -n 1 -P "$jobs" clang-tidy --quiet -p "$build/windows" --extra-arg=--target=$triple \
    --extra-arg=-nostdinc++ --extra-arg=-isystem"$cxx_include" \
    --extra-arg=-isystem"$cxx_include/$triple" --extra-arg=-isystem/usr/$triple/include \
    >"$build/clang-tidy-windows.log" 2>&1; then
  echo "ok: clang-tidy, ${#windows_units[@]} Windows files (the others of the Windows build read in the Linux configuration)"
else
  fail "clang-tidy, Windows sources:"
  grep -E 'warning:|error:' "$build/clang-tidy-windows.log" | sort -u
fi

echo "== hardening-check"
failures_before=$failures
for binary in "$build"/bin/*; do
  report=$(hardening-check "$binary" || true)
  for feature in "Stack protected" "Read-only relocations" "Immediate binding"; do
    grep -q "^ $feature: yes" <<<"$report" || fail "$(basename "$binary"): $feature: $(grep "^ $feature" <<<"$report")"
  done
  # "yes", or no call whose buffer size the compiler could know.
  grep -Eq '^ Fortify Source functions: (yes|unknown)' <<<"$report" ||
    echo "note: $(basename "$binary"): FORTIFY protects none of its calls (the sizes of their buffers are not known when compiling)"
  # The compiler marks every function entry for control-flow protection.
  (($(objdump -d "$binary" | grep -c endbr64) > 0)) || fail "$(basename "$binary"): no endbr64, built without -fcf-protection"
done
((failures > failures_before)) || echo "ok: hardening-check, $(find "$build/bin" -maxdepth 1 -type f | wc -l) binaries"

# The Windows programs: the stack protector linked in from the compiler's
# static libssp (no DLL of it imported), endbr32 at the function entries.
# (FORTIFY: tests/win32/check-fortify.sh.)
echo "== Windows hardening"
failures_before=$failures
cmake --build "$win32" -j"$jobs" --target tellan vslib >/dev/null
for binary in "$win32/bin/tellan.exe" "$win32/bin/VSLIB.dll"; do
  name=$(basename "$binary")
  code=$("$triple-objdump" -d "$binary")
  for wanted in __stack_chk_fail endbr32; do
    grep -q "$wanted" <<<"$code" || fail "$name: no $wanted"
  done
  imports=$("$triple-objdump" -p "$binary" | awk '/DLL Name:/ {print $3}')
  grep -qi ssp <<<"$imports" && fail "$name imports $(grep -i ssp <<<"$imports")"
done
((failures > failures_before)) || echo "ok: Windows programs hardened"

echo "== cppcheck"
cppcheck_run() {
  local name=$1
  shift
  if cppcheck --enable=warning,performance,portability --inline-suppr --quiet --error-exitcode=1 \
    -j"$jobs" --suppress=missingIncludeSystem --suppress=unmatchedSuppression \
    --template='{file}:{line}: {severity}: {message} [{id}]' "$@" >"$build/cppcheck-$name.log" 2>&1; then
    echo "ok: cppcheck, $name sources"
  else
    fail "cppcheck, $name sources:"
    cat "$build/cppcheck-$name.log"
  fi
}
cppcheck_run linux --project="$build/compile_commands.json"
cppcheck_run windows --project="$win32/compile_commands.json" --platform=win32A -i"$root/tests" \
  -i"$root/examples"

if ((failures)); then
  echo "$failures static check(s) failed"
  exit 1
fi
echo "All static checks passed."
