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
