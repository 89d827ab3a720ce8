#!/bin/bash
# Runs the command of tools/vm32.sh inside its VM, in this machine's tree:
# the caller's environment, folder and user, an Xvfb for DISPLAY, the output
# to the two serial ports the host reads; the status into /run/vm32/status.
ctl=/run/vm32
port() {
  local dir
  for dir in /sys/class/virtio-ports/*; do
    [[ $(cat "$dir/name" 2>/dev/null) == "$1" ]] && echo "/dev/${dir##*/}" && return
  done
  echo /dev/console
}
exec </dev/null >"$(port stdout)" 2>"$(port stderr)"

# shellcheck source=/dev/null
. "$ctl/environment"
command=()
# shellcheck source=/dev/null
. "$ctl/command"
cd "$(cat "$ctl/folder")" || {
  echo 125 >"$ctl/status"
  exit
}
# Without a UTF-8 locale, programs (Wine among them) read paths beyond ASCII
# differently from the caller's machine.
locale=${LC_ALL:-${LC_CTYPE:-${LANG:-}}}
if [[ $locale != *.UTF-8 && $locale != *.utf8 ]]; then
  export LANG=C.UTF-8
  [[ -n ${LC_ALL:-} ]] && export LC_ALL=C.UTF-8
  [[ -n ${LC_CTYPE:-} ]] && export LC_CTYPE=C.UTF-8
fi

# The caller's display does not reach the VM: an Xvfb of the same number
# serves it.
xvfb_pid=
if [[ -n ${DISPLAY:-} ]]; then
  number=${DISPLAY#*:}
  number=${number%%.*}
  Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -S /tmp/.X11-unix/X$number ]] && break
    sleep 0.1
  done
fi

read -r uid gid <"$ctl/user"
if [[ $uid != 0 ]]; then
  setpriv --reuid="$uid" --regid="$gid" --clear-groups -- "${command[@]}"
else
  "${command[@]}"
fi
echo $? >"$ctl/status"
[[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
exit 0
