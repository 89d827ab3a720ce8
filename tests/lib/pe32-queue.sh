# shellcheck shell=bash
# Runs of 32-bit Windows programs that a check hands over to the PE32 lane of
# the test command (tests/win32/pe32-lane.sh), sourced by bash. The lane runs
# them after the i686 ctest, in the same VM boot and the same Wine prefix,
# so that none of them starts a VM or makes a prefix of its own. The test
# command names the queue's folder in TELLAN_PE32_QUEUE; without it a check
# runs its programs itself.
#   pe32_queued                    true when a lane takes the runs
#   pe32_enqueue WHAT FOLDER COMMAND...
#                                  a copy of FOLDER is the run's folder, where
#                                  COMMAND runs; status 0 is "WHAT" passed,
#                                  any other its failure, the output its
#                                  explanation
#   pe32_close_queue               no more runs come (the lane stops waiting)
#   pe32_check WHAT FOLDER SCRIPT WORK
#                                  a check's run of `sh SCRIPT .` in a copy of
#                                  FOLDER: queued where a lane takes it, else
#                                  run here, with the prefix, in one boot of
#                                  tools/vm32.sh's VM (WORK holds the prefix
#                                  and the logs); reports through the caller's
#                                  pass and fail, or a loud SKIPPED where not
#                                  even the VM starts (status 125)
pe32_queued() {
  [[ -n ${TELLAN_PE32_QUEUE:-} && -d $TELLAN_PE32_QUEUE ]]
}

pe32_enqueue() {
  local what=$1 folder=$2 job number
  shift 2
  number=$(find "$TELLAN_PE32_QUEUE" -mindepth 1 -maxdepth 1 -type d | wc -l)
  job=$TELLAN_PE32_QUEUE/$(printf '%02d' $((number + 1)))
  mkdir -p "$job" && cp -a "$folder" "$job/files" || return 1
  printf '%s\n' "$what" >"$job/what"
  local command=("$@")
  declare -p command >"$job/command"
  # Written last: the lane takes only a run that is whole.
  touch "$job/ready"
  echo "queued for the PE32 lane: $what"
}

pe32_close_queue() {
  [[ -z ${TELLAN_PE32_QUEUE:-} || ! -d $TELLAN_PE32_QUEUE ]] || touch "$TELLAN_PE32_QUEUE/closed"
}

pe32_check() {
  local what=$1 folder=$2 script=$3 work=$4 status=0
  if pe32_queued; then
    pe32_enqueue "$what" "$folder" sh "$script" . || fail "$what: could not be queued"
    return 0
  fi
  # shellcheck source=wine-env.sh
  . "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
  # shellcheck source=xvfb.sh
  . "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
  start_xvfb "$work/xvfb.log" || fail "no X display: $(cat "$work/xvfb.log")"
  WINEPREFIX=$work/wineprefix TELLAN_VM32_SHARE=$work TELLAN_VM32_SCRATCH=$work/wineprefix \
    TELLAN_VM32_TIMEOUT=900 bash "$(dirname "${BASH_SOURCE[0]}")/../../tools/vm32.sh" \
    sh "$script" "$folder" >"$work/run.log" 2>"$work/vm32.log" || status=$?
  stop_xvfb
  case $status in
    0) pass "$what: $(tail -n 1 "$work/run.log")" ;;
    125) echo "SKIPPED: $what: not run: $(grep '^vm32:' "$work/vm32.log")" ;;
    *)
      fail "$what: status $status: $(tail -n 5 "$work/run.log")" \
        "$(grep -v '^[0-9a-f]*:\(fixme\|err\|warn\):' "$work/vm32.log" | tail -n 5)"
      ;;
  esac
}
