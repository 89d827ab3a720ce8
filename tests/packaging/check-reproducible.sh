#!/usr/bin/env bash
# Checks that the packages can be rebuilt bit for bit:
#   check-reproducible.sh [DIST]
# Two builds of the last commit, made apart, must give identical dist/
# folders, file for file, and SHA256SUMS must list every other file of
# dist/ with its sum; on a difference, diffoscope shows where it is. The
# second build is always a fresh clone in a deeper folder, built with
# another time zone, locale and umask and nothing of the first. The first is
# DIST, a dist/ that tools/make-packages.sh wrote in this checkout (the test
# command's, made earlier in another folder), when the checkout holds
# nothing uncommitted (the clone is of the last commit only); else a fresh
# clone of its own, built just before.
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
first_dist=$first/dist
if [[ -n $local_dist ]]; then
  if [[ -n $(git -C "$root" status --porcelain --untracked-files=no) ]]; then
    echo "$local_dist is not compared: the checkout has uncommitted changes; two clean builds instead"
  elif [[ ! -f $local_dist/SHA256SUMS ]]; then
    fail "$local_dist holds no SHA256SUMS: no dist/ of tools/make-packages.sh"
    exit 1
  else
    first_dist=$(cd "$local_dist" && pwd -P)
  fi
fi
if [[ $first_dist == "$first/dist" ]]; then
  start=$SECONDS
  if ! build_in "$first" TZ=UTC LC_ALL=C.UTF-8; then
    cat "$first.log"
    echo "FAIL: the first build failed"
    exit 1
  fi
  echo "first build, a clean clone: $((SECONDS - start))s"
else
  echo "first build: $first_dist, the test command's"
fi
start=$SECONDS
if ! (umask 0002 && build_in "$second" TZ=Pacific/Kiritimati LC_ALL=de_DE.UTF-8); then
  cat "$second.log"
  echo "FAIL: the second build failed"
  exit 1
fi
echo "second build, a clean clone: $((SECONDS - start))s"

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

before=$failures
compare "$first_dist" "$second/dist" "the two builds"
if ((failures != before)) && [[ $first_dist != "$first/dist" ]]; then
  echo "(A build folder of this checkout made before a change of the build's" \
    "rules may keep old outputs: remove build-deb and build-win32 and build again.)"
fi

# The checksums: every other file of dist/, each with its right sum.
listed=$(sed 's/^[0-9a-f]\{64\}  //' "$second/dist/SHA256SUMS" | LC_ALL=C sort)
present=$(find "$second/dist" -mindepth 1 -maxdepth 1 ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort)
[[ -n $listed && $listed == "$present" ]] && pass "SHA256SUMS lists every file of dist/" ||
  fail "SHA256SUMS lists:"$'\n'"$listed"$'\n'"dist/ holds:"$'\n'"$present"
if (cd "$second/dist" && sha256sum --check --strict --quiet SHA256SUMS); then
  pass "every sum of SHA256SUMS matches"
else
  fail "sha256sum --check SHA256SUMS"
fi

if ((failures)); then
  echo "$failures reproducibility check(s) failed"
  exit 1
fi
echo "The packages are reproducible."
