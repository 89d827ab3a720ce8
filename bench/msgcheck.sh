#!/usr/bin/env bash
# The checker's section of the benchmark: a Release tellan-msgcheck against
# `xmllint --noout` on message files of 2,000, 10,000 and 20,000 cultures,
# with the ratios and how each grows (bench/msgcheck.py).
#
#   bash bench/msgcheck.sh       # on a quiet machine
#
# TELLAN_BENCH_RUNS sets the runs per command (default 10); TELLAN_JOBS the
# build's parallel jobs (default 2).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/build-bench
runs=${TELLAN_BENCH_RUNS:-10}
jobs=${TELLAN_JOBS:-2}

bash "$root/tools/install-deps.sh" libxml2-utils python3
cmake -S "$root" -B "$out/release" -DCMAKE_BUILD_TYPE=Release -DTELLAN_BUILD_TESTS=OFF >/dev/null
cmake --build "$out/release" -j"$jobs" --target tellan_msgcheck >/dev/null
python3 "$root/bench/msgcheck.py" "$out/release/bin/tellan-msgcheck" "$out/inputs" "$runs"
