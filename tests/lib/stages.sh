# shellcheck shell=bash
# The stages of the test command, timed, and their table (sourced by bash):
#   stage NAME COMMAND...   runs COMMAND as one stage: its wall time and
#                           status are recorded; returns its status
#   stage_table             prints every stage recorded, with the total
# The records are lines "lane<TAB>name<TAB>seconds<TAB>status" in the file
# $TELLAN_STAGES (made here when unset), so that a lane running beside the
# others (a background job, another script) adds its own stages to the same
# table; $stage_lane names the lane ("linux" unless set).
TELLAN_STAGES=${TELLAN_STAGES:-$(mktemp /tmp/tellan-stages.XXXXXX)}
export TELLAN_STAGES
stage_lane=${stage_lane:-linux}
stage_current=
stage_started_at=$SECONDS

stage() {
  local name=$1 started=$SECONDS status errexit=0
  shift
  [[ $- == *e* ]] && errexit=1
  echo "=== $name"
  stage_current=$name
  # The command's own failures stop it, as they would in a script of its
  # own (errexit does not reach into a command whose status is tested).
  set +e
  (
    set -e
    "$@"
  )
  status=$?
  ((errexit)) && set -e
  stage_current=
  stage_record "$name" $((SECONDS - started)) "$status"
  return "$status"
}

stage_record() {
  printf '%s\t%s\t%s\t%s\n' "$stage_lane" "$1" "$2" "$3" >>"$TELLAN_STAGES"
}

stage_minutes() {
  printf '%d:%02d' $(($1 / 60)) $(($1 % 60))
}

stage_table() {
  local lane name seconds status result width=5
  while IFS=$'\t' read -r lane name seconds status; do
    ((${#name} <= width)) || width=${#name}
  done <"$TELLAN_STAGES"
  echo
  echo "Stages (wall time, minutes:seconds):"
  printf '  %-6s %-*s %7s  %s\n' lane "$width" stage time result
  while IFS=$'\t' read -r lane name seconds status; do
    case $status in
      0) result=passed ;;
      stopped) result="stopped (another stage failed)" ;;
      *) result="FAILED (status $status)" ;;
    esac
    printf '  %-6s %-*s %7s  %s\n' "$lane" "$width" "$name" "$(stage_minutes "$seconds")" "$result"
  done <"$TELLAN_STAGES"
  [[ -z $stage_current ]] ||
    printf '  %-6s %-*s %7s  %s\n' "$stage_lane" "$width" "$stage_current" "" "interrupted"
  printf '  %-6s %-*s %7s\n' "" "$width" "total" "$(stage_minutes $((SECONDS - stage_started_at)))"
}
