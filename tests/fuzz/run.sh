#!/usr/bin/env bash
# Builds the fuzz harnesses in a build folder of their own, runs each over its
# seed corpus and then fuzzes it for a short fixed time, as many harnesses at
# a time as TELLAN_JOBS (2). A crash, leak, timeout or memory blow-up fails
# the run and leaves the input that caused it in <build>/fuzz-artifacts/<harness>/.
#   TELLAN_FUZZ_SECONDS  fuzzing time per harness (default 30)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$root/build-fuzz
seconds=${TELLAN_FUZZ_SECONDS:-30}
jobs=${TELLAN_JOBS:-2}

echo "=== Fuzz build: $build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTELLAN_FUZZ=ON -DTELLAN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target tellan_fuzzers

# A message file may not cost more than this; an entity expansion would.
declare -A rss_limit_mb=([msgfile]=512)

# The harnesses tests/fuzz/CMakeLists.txt builds.
mapfile -t harnesses <"$build/fuzz/harnesses.txt"
if ((${#harnesses[@]} == 0)); then
  echo "no fuzz harness listed in $build/fuzz/harnesses.txt" >&2
  exit 1
fi
# One harness: its seed corpus, then its fixed time. Prints what it found;
# the status is its own.
fuzz_one() {
  local harness=$1
  local name=${harness#fuzz_}
  local fuzzer=$build/fuzz/$harness
  local corpus=$root/tests/fuzz/corpus/$name
  local artifacts=$build/fuzz-artifacts/$name
  local work=$build/fuzz-work/$name
  rm -rf "$work"
  mkdir -p "$artifacts" "$work"
  local options=(-artifact_prefix="$artifacts/" -rss_limit_mb="${rss_limit_mb[$name]:-2048}"
                 -timeout=10 -print_final_stats=1)
  local log=$build/fuzz-work/$name.log
  echo "=== fuzz_$name: seed corpus"
  # The failing seed is the last one the log names.
  if ! "$fuzzer" "${options[@]}" "$corpus"/* >"$log" 2>&1; then
    cat "$log"
    echo "fuzz_$name FAILED on a seed of $corpus/"
    return 1
  fi
  grep -E "^Executed" "$log" | tail -n 1
  echo "=== fuzz_$name: ${seconds}s"
  # New inputs go to the work folder; the seed corpus in the tree stays as it is.
  if ! "$fuzzer" "${options[@]}" -max_total_time="$seconds" "$work" "$corpus" >"$log" 2>&1; then
    cat "$log"
    echo "fuzz_$name FAILED; the input is in $artifacts/"
    return 1
  fi
  grep -E "^Done|stat::(new_units_added|peak_rss_mb)" "$log"
}

# As many harnesses at a time as there are jobs, each on a core of its own
# for its fixed time; their reports follow in the list's order.
mkdir -p "$build/fuzz-work"
for harness in "${harnesses[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do
    wait -n || true
  done
  rm -f "$build/fuzz-work/$harness.status"
  (
    status=0
    fuzz_one "$harness" >"$build/fuzz-work/$harness.report" 2>&1 || status=$?
    echo "$status" >"$build/fuzz-work/$harness.status"
  ) &
done
wait
failed=0
for harness in "${harnesses[@]}"; do
  cat "$build/fuzz-work/$harness.report"
  [[ $(cat "$build/fuzz-work/$harness.status" 2>/dev/null) == 0 ]] || failed=1
done
((failed == 0)) || {
  echo "A fuzz harness FAILED (above)." >&2
  exit 1
}
echo "All fuzz harnesses passed."
