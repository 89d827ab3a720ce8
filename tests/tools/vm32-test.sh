#!/usr/bin/env bash
# What a caller of tools/vm32.sh relies on, row by row:
#   vm32-test.sh [tools/vm32.sh]
# In one real boot of the VM (TELLAN_VM32=vm): the command's exit status is
# ours; its standard output and error arrive apart, with nothing of the VM's
# own; it runs in the caller's folder, here one whose path holds a space and
# a character beyond ASCII, with the caller's environment; what it writes
# there reaches this machine. Where no VM starts, that row is SKIPPED,
# loudly, with vm32.sh's reason.
# With a stand-in for qemu (a script that stands where qemu-system-x86_64
# would, and a kernel cache of empty files), the host's side alone: a run
# beyond TELLAN_VM32_TIMEOUT ends with 124; a VM that cannot start (no qemu,
# or one that ends before the command) with 125 and a line "vm32: ..." that
# says why; --check then names the reason and exits 1.
# Exits nonzero when a row fails.
set -uo pipefail
vm32=$(realpath "${1:-$(dirname "$0")/../../tools/vm32.sh}")

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Row: the real VM.
folder="$work/a folder ü"
mkdir -p "$folder"
# shellcheck disable=SC2016 # expanded by the shell of the run
(cd "$folder" && TELLAN_VM32=vm TELLAN_VM32_TIMEOUT=300 VM32_TEST_VALUE='x y ü' \
  bash "$vm32" sh -c 'printf "%s\n" "$PWD" "$VM32_TEST_VALUE" "$1"
    echo "to standard error" >&2
    echo written >"written ü"
    exit 7' sh "an argument ü") >"$work/stdout" 2>"$work/stderr"
status=$?
if ((status == 125)) && grep -q '^vm32: the VM cannot start' "$work/stderr"; then
  echo "SKIPPED: the rows of a real VM: $(grep '^vm32:' "$work/stderr")"
else
  expected="$folder"$'\n''x y ü'$'\n''an argument ü'
  ((status == 7)) && pass "the command's exit status (7) is vm32.sh's" || fail "exit status $status, not 7"
  [[ $(cat "$work/stdout") == "$expected" ]] &&
    pass "standard output: the folder with a space and ü, the environment, the argument" ||
    fail "standard output:"$'\n'"$(cat "$work/stdout")"$'\n'"expected:"$'\n'"$expected"
  [[ $(cat "$work/stderr") == "to standard error" ]] && pass "standard error apart, nothing else on it" ||
    fail "standard error:"$'\n'"$(cat "$work/stderr")"
  [[ $(cat "$folder/written ü" 2>/dev/null) == written ]] && pass "a file written in the folder reaches this machine" ||
    fail "the file written in the VM is not here"
fi

# Rows: the host's side, with stand-ins for qemu and the kernel.
cache=$work/cache
mkdir -p "$cache/kernel/boot" "$cache/kernel/lib/modules/0"
touch "$cache/kernel/ready" "$cache/kernel/boot/vmlinuz-0"
for module in virtio_pci virtio_console 9pnet_virtio 9p overlay; do
  touch "$cache/kernel/lib/modules/0/$module.ko"
done
# A PATH of every command of the system but qemu, and the stand-ins' folder.
mkdir "$work/noqemu" "$work/hanging" "$work/dying"
ln -s /usr/sbin/* "$work/noqemu/" 2>/dev/null
ln -sf /usr/bin/* "$work/noqemu/"
rm -f "$work/noqemu/qemu-system-x86_64"
printf '#!/bin/sh\nexec sleep 60\n' >"$work/hanging/qemu-system-x86_64"
printf '#!/bin/sh\necho "qemu: stand-in fault" >&2\nexit 1\n' >"$work/dying/qemu-system-x86_64"
chmod +x "$work/hanging/qemu-system-x86_64" "$work/dying/qemu-system-x86_64"

# what | PATH | timeout | status | a part of the message
rows=(
  "a run beyond the time-out|$work/hanging:$PATH|2|124|did not end within 2 s"
  "no qemu|$work/noqemu|60|125|vm32: the VM cannot start: qemu-system-x86_64 is not installed"
  "a VM that ends before the command|$work/dying:$PATH|60|125|vm32: the VM ended without the command's status"
)
for row in "${rows[@]}"; do
  IFS='|' read -r what path seconds expected message <<<"$row"
  started=$SECONDS
  (cd "$work" && PATH=$path TELLAN_VM32=vm TELLAN_VM32_CACHE=$cache TELLAN_VM32_TIMEOUT=$seconds \
    bash "$vm32" sh -c 'echo ran') >"$work/stdout" 2>"$work/stderr"
  status=$?
  if ((status != expected)); then
    fail "$what: status $status, not $expected: $(head -n 3 "$work/stderr")"
  elif ! grep -Fq "$message" "$work/stderr"; then
    fail "$what: no message '$message': $(head -n 3 "$work/stderr")"
  elif [[ -s $work/stdout ]]; then
    fail "$what: output on standard output: $(cat "$work/stdout")"
  else
    pass "$what: status $status, '$message' (stand-in qemu, $((SECONDS - started)) s)"
  fi
done

reason=$(PATH=$work/noqemu TELLAN_VM32=vm TELLAN_VM32_CACHE=$cache bash "$vm32" --check)
status=$?
[[ $status == 1 && $reason == *"qemu-system-x86_64 is not installed"* ]] &&
  pass "--check without qemu: status 1 and the reason" || fail "--check without qemu: status $status: $reason"

if ((failures)); then
  echo "$failures vm32.sh check(s) failed"
  exit 1
fi
echo "All vm32.sh checks passed."
