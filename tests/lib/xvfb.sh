# shellcheck shell=sh
# An X display of a test run's own, for scripts to source (POSIX sh):
#   start_xvfb LOG    starts Xvfb on a free display number, which the server
#                     picks itself (-displayfd), so scripts running side by
#                     side never race for one; exports DISPLAY and sets
#                     xvfb_pid; returns nonzero when no server came up.
#   stop_xvfb         ends it.
start_xvfb() {
  xvfb_number=$(mktemp) || return 1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$xvfb_number" >"$1" 2>&1 &
  xvfb_pid=$!
  # The number is written once the server accepts connections.
  xvfb_wait=0
  while [ ! -s "$xvfb_number" ] && [ $xvfb_wait -lt 100 ] && kill -0 "$xvfb_pid" 2>/dev/null; do
    sleep 0.1
    xvfb_wait=$((xvfb_wait + 1))
  done
  DISPLAY=:$(head -n 1 "$xvfb_number")
  rm -f "$xvfb_number"
  if [ "$DISPLAY" = ":" ]; then
    echo "Xvfb did not start (see $1)" >&2
    return 1
  fi
  export DISPLAY
}

stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
  fi
}
