#!/usr/bin/env bash
# Runs a command where 32-bit programs can execute:
#   tools/vm32.sh COMMAND [ARGS...]
#   tools/vm32.sh --check     prints "native" or "vm" and exits 0, or prints
#                             why neither can run 32-bit code and exits 1
# Where this machine's kernel executes 32-bit programs the command simply
# runs here. Elsewhere it runs in a virtual machine (qemu, emulated by TCG,
# as no /dev/kvm is needed) that boots Debian's own kernel with this
# machine's file tree as its root, read-only, under a tmpfs overlay: the
# same programs, the same working folder, the environment of the caller
# (with a UTF-8 locale when none is set; DISPLAY served by an Xvfb of the
# VM's own). Its standard output and error reach ours, its exit status is
# ours; a VM that cannot start ends with status 125 and says why.
#
# What the command writes reaches this machine only in the folders shared
# read-write: the working folder, and those of TELLAN_VM32_SHARE
# (colon-separated). Folders in TELLAN_VM32_SCRATCH (colon-separated) are
# empty in the VM and not kept (a Wine prefix that only the VM's run needs).
# TELLAN_VM32_TIMEOUT bounds a run (seconds, 3600 by default: status 124);
# TELLAN_VM32_CPUS (1) and TELLAN_VM32_MEMORY (MiB, 3072) size the VM;
# TELLAN_VM32=vm runs in the VM even where 32-bit code executes natively,
# TELLAN_VM32=native never starts one.
#
# The kernel comes from Debian's linux-image-amd64 package, downloaded by apt
# and unpacked (never installed) into TELLAN_VM32_CACHE, by default
# /var/cache/tellan-vm32 where that can be written, else under ~/.cache;
# qemu-system-x86 and busybox-static are installed by tools/install-deps.sh.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd -P)

# The smallest i386 program: an ELF header, one segment, exit(0) by int 0x80.
i386_probe() {
  local file
  file=$(mktemp) || return 1
  local bytes='\x7fELF\x01\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x03\0\x01\0\0\0\x54\x80\x04\x08'
  bytes+='\x34\0\0\0\0\0\0\0\0\0\0\0\x34\0\x20\0\x01\0\0\0\0\0\0\0'
  bytes+='\x01\0\0\0\0\0\0\0\0\x80\x04\x08\0\x80\x04\x08\x5d\0\0\0\x5d\0\0\0\x05\0\0\0\0\x10\0\0'
  bytes+='\xb8\x01\0\0\0\x31\xdb\xcd\x80'
  # shellcheck disable=SC2059 # the bytes are the format
  printf "$bytes" >"$file"
  chmod +x "$file"
  "$file" 2>/dev/null
  local status=$?
  rm -f "$file"
  return $status
}

default_cache() {
  if [[ -w /var/cache ]]; then
    echo /var/cache/tellan-vm32
  else
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/tellan-vm32"
  fi
}
cache=${TELLAN_VM32_CACHE:-$(default_cache)}
timeout_seconds=${TELLAN_VM32_TIMEOUT:-3600}
cpus=${TELLAN_VM32_CPUS:-1}
memory=${TELLAN_VM32_MEMORY:-3072}
# The modules the VM's first steps need; their own dependencies are read
# from each module, as the package has no modules.dep.
wanted_modules=(virtio_pci virtio_console 9pnet_virtio 9p overlay)

# The kernel and its modules, downloaded and unpacked once into the cache.
# Prints the folder that holds them, or the reason on standard error.
kernel_folder() {
  mkdir -p "$cache" 2>/dev/null || {
    echo "the cache folder $cache cannot be made" >&2
    return 1
  }
  (
    flock 9
    if [[ -e $cache/kernel/ready ]]; then
      exit 0
    fi
    package=$(apt-cache depends linux-image-amd64 2>/dev/null |
      sed -n 's/^ *Depends: \(linux-image-[0-9][^ ]*\)$/\1/p' | head -n 1)
    if [[ -z $package ]] && ((EUID == 0)); then
      apt-get update -qq >/dev/null 2>&1
      package=$(apt-cache depends linux-image-amd64 2>/dev/null |
        sed -n 's/^ *Depends: \(linux-image-[0-9][^ ]*\)$/\1/p' | head -n 1)
    fi
    if [[ -z $package ]]; then
      echo "apt knows no linux-image-amd64 package (apt-get update first)" >&2
      exit 1
    fi
    rm -rf "$cache/kernel" "$cache/download"
    mkdir -p "$cache/download" "$cache/kernel.new"
    chmod 777 "$cache/download" # apt's download user writes there
    if ! (cd "$cache/download" && apt-get download -q "$package" >download.log 2>&1); then
      echo "apt-get download $package failed: $(tail -n 1 "$cache/download/download.log")" >&2
      exit 1
    fi
    if ! dpkg-deb --fsys-tarfile "$cache"/download/*.deb | tar -x -C "$cache/kernel.new" \
      --wildcards './boot/vmlinuz-*' './lib/modules/*/kernel/drivers/virtio/*' \
      './lib/modules/*/kernel/drivers/char/virtio_console.ko' './lib/modules/*/kernel/net/9p/*' \
      './lib/modules/*/kernel/fs/9p/*' './lib/modules/*/kernel/fs/netfs/*' \
      './lib/modules/*/kernel/fs/fscache/*' './lib/modules/*/kernel/fs/overlayfs/*'; then
      echo "$package could not be unpacked" >&2
      exit 1
    fi
    echo "$package" >"$cache/kernel.new/package"
    rm -rf "$cache/download"
    mv "$cache/kernel.new" "$cache/kernel" && touch "$cache/kernel/ready"
  ) 9>"$cache/lock" || return 1
  echo "$cache/kernel"
}

# Appends to $modules the module named $1 after those it depends on.
add_module() {
  local name=$1 file dep
  [[ " ${modules[*]} " == *" $name "* ]] && return 0
  file=$(find "$kernel/lib/modules" -name "$name.ko" | head -n 1)
  if [[ -z $file ]]; then
    echo "the kernel package has no module $name" >&2
    return 1
  fi
  for dep in $(grep -a -m 1 -o 'depends=[^[:cntrl:]]*' "$file" | sed 's/^depends=//; s/,/ /g'); do
    add_module "$dep" || return 1
  done
  modules+=("$name")
  module_files+=("$file")
}

# The initial RAM disk: busybox, the modules in the order they load, and the
# first steps of the VM (vm32/init.sh).
make_initramfs() {
  local dir=$ctl/initramfs name
  if ! [[ -x /bin/busybox ]] || ! file -L /bin/busybox 2>/dev/null | grep -q 'statically linked'; then
    echo "no static busybox (Debian's busybox-static)" >&2
    return 1
  fi
  modules=()
  module_files=()
  for name in "${wanted_modules[@]}"; do
    add_module "$name" || return 1
  done
  mkdir -p "$dir"/{bin,modules,proc,sys,dev,lower,rw,newroot}
  cp /bin/busybox "$dir/bin/busybox"
  cp "${module_files[@]}" "$dir/modules/"
  printf '%s\n' "${modules[@]}" >"$dir/modules/order"
  cp "$here/vm32/init.sh" "$dir/init"
  chmod +x "$dir/init"
  (cd "$dir" && find . | busybox cpio -o -H newc 2>/dev/null) >"$ctl/initramfs.cpio"
}

# Why no VM can start here, or nothing.
vm_missing() {
  command -v qemu-system-x86_64 >/dev/null 2>&1 || {
    echo "qemu-system-x86_64 is not installed (Debian's qemu-system-x86)"
    return
  }
  command -v apt-get >/dev/null 2>&1 || echo "no apt-get to download the kernel package with"
}

vm_failed() {
  echo "vm32: the VM cannot start: $*" >&2
  exit 125
}

# Everything the VM's run needs, in the control folder that the VM sees at
# /run/vm32: the command, its environment and folder, the shares.
prepare_run() {
  {
    export -p | grep -Ev '^declare -x (BASHOPTS|BASH_VERSINFO|EUID|PPID|SHELLOPTS|UID|PWD|OLDPWD|SHLVL|_|HOSTNAME|XAUTHORITY|WAYLAND_DISPLAY|DBUS_SESSION_BUS_ADDRESS|XDG_RUNTIME_DIR|SSH_[A-Z_]*|TMUX|TMUX_PANE)(=|$)'
    echo "export TELLAN_VM32_GUEST=1"
  } >"$ctl/environment"
  printf '%s\n' "$PWD" >"$ctl/folder"
  local command=("$@")
  declare -p command >"$ctl/command"
  printf '%s %s\n' "$(id -u)" "$(id -g)" >"$ctl/user"
  cp "$here/vm32/guest.sh" "$ctl/guest.sh"
  : >"$ctl/shares"
  : >"$ctl/scratch"
  local folder number=0
  local -A seen=()
  # The VM covers /tmp, /run and /dev with folders of its own, which would
  # hide a checkout that lies below them (a clone in /tmp): it is shared
  # too, ahead of the folders inside it.
  local checkout
  checkout=$(cd "$here/.." && pwd -P)
  case $checkout/ in
    /tmp/* | /run/* | /dev/*) ;;
    *) checkout= ;;
  esac
  IFS=: read -r -a shared <<<"$checkout:$PWD:${TELLAN_VM32_SHARE:-}"
  for folder in "${shared[@]}"; do
    [[ -n $folder && -d $folder ]] || continue
    folder=$(cd "$folder" && pwd -P)
    [[ -n ${seen[$folder]:-} || $folder == / ]] && continue
    seen[$folder]=1
    share_options+=(-virtfs "local,path=$folder,mount_tag=share$number,security_model=none,multidevs=remap")
    printf 'share%s %s\n' "$number" "$folder" >>"$ctl/shares"
    number=$((number + 1))
  done
  IFS=: read -r -a scratch <<<"${TELLAN_VM32_SCRATCH:-}"
  for folder in "${scratch[@]}"; do
    [[ -n $folder ]] && printf '%s\n' "$folder" >>"$ctl/scratch"
  done
}

run_in_vm() {
  local reason
  reason=$(vm_missing)
  [[ -z $reason ]] || vm_failed "$reason"
  kernel=$(kernel_folder 2>"$ctl/kernel.log") || vm_failed "$(cat "$ctl/kernel.log")"
  make_initramfs 2>"$ctl/initramfs.log" || vm_failed "$(cat "$ctl/initramfs.log")"
  share_options=()
  prepare_run "$@"
  # The command's output arrives through two virtio serial ports, each
  # copied by a cat of ours to our own output. qemu writes a port's output
  # into NAME.out and reads its input from NAME.in, where nothing comes.
  mkfifo "$ctl"/{stdout,stderr}.{in,out}
  cat "$ctl/stdout.out" &
  local out_pid=$!
  cat "$ctl/stderr.out" >&2 &
  local err_pid=$!
  # SMAP off: with it, Debian 12's qemu faults in the guest kernel at a
  # return to 32-bit user mode, and every Wine process dies. Four-level
  # paging and no speculation mitigations: every emulated page walk and
  # system call is cheaper, and the VM runs nothing but the caller's own
  # command, which could as well have run here (bench/vm32-start.sh).
  timeout -k 10 "$timeout_seconds" qemu-system-x86_64 -accel tcg -cpu max,smap=off,la57=off \
    -smp "$cpus" -m "$memory" -nodefaults -no-user-config -display none -no-reboot \
    -kernel "$(ls "$kernel"/boot/vmlinuz-*)" -initrd "$ctl/initramfs.cpio" \
    -append "console=ttyS0 quiet loglevel=3 panic=-1 mitigations=off rdinit=/init" \
    -serial "file:$ctl/console.log" -monitor none \
    -virtfs "local,path=/,mount_tag=root,security_model=none,readonly=on,multidevs=remap" \
    -virtfs "local,path=$ctl,mount_tag=ctl,security_model=none" \
    "${share_options[@]}" \
    -device virtio-serial-pci \
    -chardev "pipe,id=stdout,path=$ctl/stdout" -device virtserialport,chardev=stdout,name=stdout \
    -chardev "pipe,id=stderr,path=$ctl/stderr" -device virtserialport,chardev=stderr,name=stderr \
    </dev/null >"$ctl/qemu.log" 2>&1
  local qemu_status=$?
  local pid
  for pid in $out_pid $err_pid; do
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  if [[ -s $ctl/status ]]; then
    return "$(cat "$ctl/status")"
  fi
  if ((qemu_status == 124)); then
    echo "vm32: the run did not end within $timeout_seconds s (TELLAN_VM32_TIMEOUT)" >&2
    return 124
  fi
  echo "vm32: the VM ended without the command's status (qemu status $qemu_status)" >&2
  tail -n 20 "$ctl/qemu.log" "$ctl/console.log" >&2 2>/dev/null
  return 125
}

ctl=
cleanup() {
  [[ -n $ctl ]] && rm -rf "$ctl"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [[ ${1:-} == --check ]]; then
  if [[ ${TELLAN_VM32:-auto} != vm ]] && i386_probe; then
    echo native
    exit 0
  fi
  [[ ${TELLAN_VM32:-auto} == native ]] && {
    echo "this machine's kernel executes no 32-bit programs"
    exit 1
  }
  if reason=$(TELLAN_VM32=vm TELLAN_VM32_TIMEOUT=300 bash "$0" /bin/sh -c 'exit 0' 2>&1); then
    echo vm
    exit 0
  fi
  echo "this machine's kernel executes no 32-bit programs, and no VM starts: $(echo "$reason" | head -n 3 | tr '\n' ' ')"
  exit 1
fi
if (($# == 0)); then
  echo "usage: tools/vm32.sh COMMAND [ARGS...] | --check" >&2
  exit 2
fi

if [[ ${TELLAN_VM32:-auto} != vm ]] && i386_probe; then
  timeout -k 10 "$timeout_seconds" "$@"
  exit $?
fi
if [[ ${TELLAN_VM32:-auto} == native ]]; then
  echo "vm32: this machine's kernel executes no 32-bit programs (TELLAN_VM32=native)" >&2
  exit 125
fi
ctl=$(mktemp -d /tmp/tellan-vm32.XXXXXX)
run_in_vm "$@"
exit $?
