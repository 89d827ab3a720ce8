#!/bin/sh
# The stack protector's guard of the Windows builds: a random value of each
# start, drawn without the CryptoAPI, whose provider libraries no module of
# ours loads (cmake/StackGuardSeed.c).
#   check-stack-guard.sh WINE PROBE PROGRAM
# PROBE prints its guard (StackGuardProbe.c); PROGRAM is the shipping
# tellan.exe, started without arguments (it starts and ends), with Wine's
# trace of every library loaded. Exits nonzero on any failure, 77 (skipped)
# where WINE cannot run at all.
wine=$1 probe=$2 program=$3
if ! reason=$(sh "$(dirname "$0")/wine-runs.sh" "$wine"); then
  echo "SKIPPED: $reason"
  exit 77
fi
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

first=$("$wine" "$probe" </dev/null 2>/dev/null | tr -d '\r')
second=$("$wine" "$probe" </dev/null 2>/dev/null | tr -d '\r')
for guard in "$first" "$second"; do
  case $guard in
    '' | *[!0-9a-f]*) fail "the probe printed no guard: '$guard'" ;;
    *[!0]*) ;;
    *) fail "a guard of zero: nothing seeded it" ;;
  esac
  # libssp's fallback where no generator answers: the "terminator canary",
  # 0xff and a newline in its top bytes, a zero in its lowest.
  case $guard in
    ff0a*00) fail "the terminator canary $guard: no random generator seeded it" ;;
  esac
done
[ "$first" != "$second" ] || fail "two starts drew the same guard $first"

trace=$(mktemp)
WINEDEBUG=+loaddll "$wine" "$program" </dev/null >/dev/null 2>"$trace"
grep -q 'Loaded L".*tellan\.exe"' "$trace" || fail "Wine's trace shows no load of $program"
loaded=$(grep -o -i 'Loaded L"[^"]*\(rsaenh\|crypt32\|bcrypt\)\.dll"' "$trace" | sort -u)
[ -z "$loaded" ] || fail "tellan.exe loads the CryptoAPI's libraries: $loaded"
rm -f "$trace"

[ "$failures" -eq 0 ] && echo "ok: guards $first and $second, no CryptoAPI library loaded"
[ "$failures" -eq 0 ]
