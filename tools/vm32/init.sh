#!/bin/busybox sh
# shellcheck shell=dash # busybox ash, checked as the POSIX shell it is close to
# The first steps of tools/vm32.sh's VM, as process 1 of its RAM disk: the
# modules, this machine's tree as the root (read-only over virtio-9p, under
# a tmpfs overlay), the read-write shares and empty folders vm32.sh asks
# for in /run/vm32, then the command (guest.sh) in that root; the VM ends
# when it does.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev

halt_vm() {
  sync
  poweroff -f
}
fail() {
  echo "vm32 init: $*" >/dev/console
  halt_vm
}

while read -r module; do
  insmod "/modules/$module.ko" || fail "insmod $module failed"
done </modules/order

ninep="trans=virtio,version=9p2000.L,msize=524288"
mount -t 9p -o "$ninep,ro,cache=loose" root /lower || fail "no root over 9p"
mount -t tmpfs -o mode=755 rw /rw || fail "no tmpfs"
mkdir -p /rw/upper /rw/work
mount -t overlay -o lowerdir=/lower,upperdir=/rw/upper,workdir=/rw/work overlay /newroot ||
  fail "no overlay"
new=/newroot
mount -t proc proc $new/proc
mount -t sysfs sys $new/sys
mount -t devtmpfs dev $new/dev
mkdir -p $new/dev/pts $new/dev/shm
ln -sf /proc/self/fd $new/dev/fd
ln -sf /proc/self/fd/0 $new/dev/stdin
ln -sf /proc/self/fd/1 $new/dev/stdout
ln -sf /proc/self/fd/2 $new/dev/stderr
mount -t devpts -o newinstance,ptmxmode=0666 devpts $new/dev/pts
mount -t tmpfs -o mode=1777 shm $new/dev/shm
mount -t tmpfs -o mode=1777 tmp $new/tmp
mount -t tmpfs -o mode=755 run $new/run
mkdir -p $new/run/vm32
mount -t 9p -o "$ninep,cache=none" ctl $new/run/vm32 || fail "no control folder over 9p"

while read -r tag folder; do
  mkdir -p "$new$folder"
  mount -t 9p -o "$ninep,cache=loose" "$tag" "$new$folder" || fail "no share of $folder"
done <$new/run/vm32/shares
while read -r folder; do
  mkdir -p "$new$folder"
  mount -t tmpfs -o mode=755 scratch "$new$folder" || fail "no empty folder at $folder"
done <$new/run/vm32/scratch

chroot $new /bin/bash /run/vm32/guest.sh
# What the command wrote into the shares must reach the host before the end.
sync
umount $new/run/vm32
halt_vm
