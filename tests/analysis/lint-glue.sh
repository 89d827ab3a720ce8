#!/usr/bin/env bash
# The glue around the code held to zero findings: every tracked shell script
# (by its name or its first line) through shellcheck -x at warning level and
# above, every sourced file followed (a source that cannot be followed hides
# the warnings of what it assigns), and every tracked Python file through
# pyflakes. .shellcheckrc names sourced files relative to their script.
#   tests/analysis/lint-glue.sh [ROOT]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
cd "$root"
failures=0

shell_files=() python_files=()
while IFS= read -r -d '' file; do
  [[ -f $file ]] || continue # deleted in the work tree, not yet in the index
  case $file in
    *.sh) shell_files+=("$file") ;;
    *.py) python_files+=("$file") ;;
    *)
      first=$(head -n 1 "$file" 2>/dev/null | tr -d '\0') || first=
      case $first in
        '#!'*python*) python_files+=("$file") ;;
        '#!'*/sh | '#!'*/sh\ * | '#!'*bash* | '#!'*dash* | '#!'*busybox\ sh*) shell_files+=("$file") ;;
      esac
      ;;
  esac
done < <(git ls-files -z)

echo "== shellcheck"
if ((${#shell_files[@]} == 0)); then
  echo "FAIL: no shell script found (is $root a git checkout?)"
  failures=$((failures + 1))
elif shellcheck -x -S warning -f gcc "${shell_files[@]}" &&
  unfollowed=$(shellcheck -x -S info -i SC1090,SC1091 -f gcc "${shell_files[@]}") &&
  [[ -z $unfollowed ]]; then
  echo "ok: shellcheck, ${#shell_files[@]} shell scripts"
else
  printf '%s\n' "${unfollowed:-}"
  echo "FAIL: shellcheck (findings above)"
  failures=$((failures + 1))
fi

echo "== pyflakes"
if ((${#python_files[@]} == 0)); then
  echo "FAIL: no Python file found"
  failures=$((failures + 1))
elif pyflakes3 "${python_files[@]}"; then
  echo "ok: pyflakes, ${#python_files[@]} Python files"
else
  echo "FAIL: pyflakes (findings above)"
  failures=$((failures + 1))
fi
((failures == 0))
