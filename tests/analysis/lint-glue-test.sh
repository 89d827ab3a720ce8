#!/usr/bin/env bash
# lint-glue.sh must fail on each kind of finding in the glue and pass on sound
# files: a shell warning, a variable of a sourced file that is not followed
# (its name relative to the script, as .shellcheckrc has it), a shell script
# known by its first line only, a Python file with an unused import.
#   lint-glue-test.sh <tests/analysis/lint-glue.sh> <.shellcheckrc>
set -uo pipefail
lint=$(realpath "$1") rc=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A checkout of sound files, then each case breaks one.
sound() {
  rm -rf "$work/repo" && mkdir -p "$work/repo/lib" "$work/repo/bin" && cd "$work/repo" || exit 1
  git init -q .
  cp "$rc" .shellcheckrc
  printf '# shellcheck shell=bash\ntwice() { echo "$1$1"; }\n' >lib/twice.sh
  printf '#!/usr/bin/env bash\n# shellcheck source=../lib/twice.sh\n. "$(dirname "$0")/../lib/twice.sh"\ntwice "$@"\n' >bin/use.sh
  printf '#!/bin/sh\necho "$1"\n' >bin/run
  printf 'import os\nprint(os.sep)\n' >tool.py
}
check() {
  local name=$1 want=$2 status=0
  git add -A
  bash "$lint" "$work/repo" >"$work/out" 2>&1 || status=$?
  if { [[ $want == pass ]] && ((status != 0)); } || { [[ $want == fail ]] && ((status == 0)); }; then
    echo "FAIL: $name: expected to $want, status $status:"
    sed 's/^/  /' "$work/out"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

sound
check "sound files" pass
sound
printf '#!/bin/sh\necho $((1 + ))\nrm -rf "$unset_dir"/\n' >bin/run
check "a warning in a script known by its first line" fail
sound
sed -i 's|source=../lib/twice.sh|source=twice.sh|' bin/use.sh
check "a sourced file that cannot be followed" fail
sound
printf 'import os\nimport sys\nprint(os.sep)\n' >tool.py
check "an unused Python import" fail
((failures == 0))
