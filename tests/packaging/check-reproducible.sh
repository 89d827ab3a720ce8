#!/usr/bin/env bash
# Checks that the packages can be rebuilt bit for bit:
#   check-reproducible.sh [DIST]
# Two fresh clones of the last commit, in folders of different depth, each
# run tools/make-packages.sh, one after the other (so at different times),
# the second with another time zone, locale and umask; the second reuses
# nothing of the first. Their dist/ folders must be identical, file for
# file, and SHA256SUMS must list every other file of dist/ with its sum. On
# a difference, diffoscope shows where it is.
# DIST, a dist/ that tools/make-packages.sh wrote in this checkout (the test
# command's), is compared with them too when the checkout holds nothing
# uncommitted, since the clones are of the last commit only.
# Exits nonzero on any failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd -P)
local_dist=${1:-}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

work=$(mktemp -d /tmp/tellan-reproducible.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The commit: TELLAN_REPRODUCE_COMMIT (the test command's, whose dist/ was
# made from it before later commits), else the last one.
commit=${TELLAN_REPRODUCE_COMMIT:-$(git -C "$root" rev-parse HEAD)}
echo "== Packages of commit $commit, built twice"

# One clean build: a clone of the commit, packaged with nothing of the
# caller's signing or time settings.
build_in() {
  local dir=$1
  shift
  git clone -q --no-hardlinks "$root" "$dir" && git -C "$dir" checkout -q --detach "$commit" || return 1
  env -u SOURCE_DATE_EPOCH -u TELLAN_SIGN_PKCS12 -u TELLAN_SIGN_PASSWORD_FILE -u TELLAN_SIGN_TIMESTAMP_URL \
    "$@" bash "$dir/tools/make-packages.sh" >"$dir.log" 2>&1
}

first=$work/a/tellan
second=$work/second-build-in-a-deeper-folder/of/another/length/tellan
mkdir -p "$(dirname "$first")" "$(dirname "$second")"
start=$SECONDS
if ! build_in "$first" TZ=UTC LC_ALL=C.UTF-8; then
  cat "$first.log"
  echo "FAIL: the first build failed"
  exit 1
fi
first_time=$((SECONDS - start))
start=$SECONDS
if ! (umask 0002 && build_in "$second" TZ=Pacific/Kiritimati LC_ALL=de_DE.UTF-8); then
  cat "$second.log"
  echo "FAIL: the second build failed"
  exit 1
fi
second_time=$((SECONDS - start))
echo "build times: ${first_time}s and ${second_time}s"

# Two dist/ folders, file for file; diffoscope shows what differs.
compare() {
  local left=$1 right=$2 what=$3
  local left_files right_files
  left_files=$(cd "$left" && find . -type f | LC_ALL=C sort)
  right_files=$(cd "$right" && find . -type f | LC_ALL=C sort)
  if [[ $left_files != "$right_files" ]]; then
    fail "$what: not the same files:"$'\n'"$left_files"$'\n'"and"$'\n'"$right_files"
    return
  fi
  local differing=0 file
  while read -r file; do
    if ! cmp -s "$left/$file" "$right/$file"; then
      differing=1
      fail "$what: ${file#./} differs; diffoscope:"
      diffoscope --no-progress --text - "$left/$file" "$right/$file" 2>&1 | head -n 300
    fi
  done <<<"$left_files"
  ((differing)) || pass "$what: identical: $(echo $left_files | sed 's|\./||g')"
}

compare "$first/dist" "$second/dist" "the two clean builds"

# The checksums: every other file of dist/, each with its right sum.
listed=$(sed 's/^[0-9a-f]\{64\}  //' "$first/dist/SHA256SUMS" | LC_ALL=C sort)
present=$(cd "$first/dist" && ls -A | grep -vx SHA256SUMS | LC_ALL=C sort)
[[ -n $listed && $listed == "$present" ]] && pass "SHA256SUMS lists every file of dist/" ||
  fail "SHA256SUMS lists:"$'\n'"$listed"$'\n'"dist/ holds:"$'\n'"$present"
if (cd "$first/dist" && sha256sum --check --strict --quiet SHA256SUMS); then
  pass "every sum of SHA256SUMS matches"
else
  fail "sha256sum --check SHA256SUMS"
fi

if [[ -n $local_dist ]]; then
  if [[ -n $(git -C "$root" status --porcelain --untracked-files=no) ]]; then
    echo "SKIPPED: $local_dist is not compared: the checkout has uncommitted changes"
  else
    before=$failures
    compare "$first/dist" "$local_dist" "a clean build and $local_dist"
    ((failures == before)) || echo "(A build folder of this checkout made before a change of the build's" \
      "rules may keep old outputs: remove build-deb and build-win32 and build again.)"
  fi
fi

if ((failures)); then
  echo "$failures reproducibility check(s) failed"
  exit 1
fi
echo "The packages are reproducible."
