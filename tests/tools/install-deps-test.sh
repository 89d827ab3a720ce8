#!/usr/bin/env bash
# tools/install-deps.sh run by a user who is not root, on a machine that lacks
# a package (one that cannot exist, asked for through TELLAN_EXTRA_PACKAGES)
# or a locale: without sudo, and with a sudo that refuses, it names what is
# missing and the command that installs it, and stops; with a sudo that works,
# only the install step goes through sudo, for the missing package alone.
# Needs root to become another user: skipped (77) otherwise.
#   install-deps-test.sh <tools/install-deps.sh>
set -uo pipefail
script=$1
if ((EUID != 0)) || ! command -v setpriv >/dev/null; then
  echo "SKIPPED: needs root and setpriv to run as another user"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$script" "$work/install-deps.sh"
fake_package=tellan-no-such-package

# A PATH without sudo: every command of the system but that one.
mkdir "$work/nosudo"
ln -s /usr/sbin/* "$work/nosudo/"
ln -sf /usr/bin/* "$work/nosudo/"
rm -f "$work/nosudo/sudo"
# A sudo that refuses, as one that wants a password nobody can type.
mkdir "$work/refusing"
printf '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n' >"$work/refusing/sudo"
# A sudo that may be used: it records what it is asked to run instead of
# running it.
mkdir "$work/willing"
printf '#!/bin/sh\necho "$*" >>%s/sudo.log\n' "$work" >"$work/willing/sudo"
chmod -R a+rX "$work"
chmod a+x "$work/refusing/sudo" "$work/willing/sudo"
touch "$work/sudo.log" && chmod 666 "$work/sudo.log"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs the script as nobody; sets status and out (standard output and error).
run_as_nobody() {
  local path=$1
  shift
  out=$(cd "$work" && env -i PATH="$path" HOME="$work" "$@" \
    setpriv --reuid=nobody --regid=nogroup --clear-groups bash "$work/install-deps.sh" --run 2>&1)
  status=$?
}

for kind in nosudo refusing; do
  path=$work/$kind
  [[ $kind == refusing ]] && path=$work/refusing:/usr/bin:/usr/sbin
  run_as_nobody "$path" TELLAN_EXTRA_PACKAGES="$fake_package"
  [[ $status != 0 ]] || fail "$kind: a missing package and no way to install it, yet status 0"
  grep -q "missing Debian packages: $fake_package\$" <<<"$out" ||
    fail "$kind: the missing package is not named alone: $out"
  grep -qF "sudo sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $fake_package'" <<<"$out" ||
    fail "$kind: no command that installs it: $out"
  grep -q "Could not open lock\|Permission denied\|E: " <<<"$out" && fail "$kind: apt-get was run without root: $out"

  run_as_nobody "$path" LANG=xx_YY.UTF-8
  [[ $status != 0 ]] || fail "$kind: a missing locale and no way to make it, yet status 0"
  grep -q "missing locales: xx_YY.UTF-8" <<<"$out" && grep -q "locale-gen'\$" <<<"$out" ||
    fail "$kind: the missing locale and its command are not named: $out"
done

: >"$work/sudo.log"
run_as_nobody "$work/willing:/usr/bin:/usr/sbin" TELLAN_EXTRA_PACKAGES="$fake_package"
[[ $status == 0 ]] || fail "willing sudo: status $status: $out"
mapfile -t calls <"$work/sudo.log"
[[ ${#calls[@]} == 2 && ${calls[0]} == "-n true" ]] || fail "willing sudo: calls ${calls[*]}"
[[ ${calls[1]:-} == "-n sh -c apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $fake_package >/dev/null" ]] ||
  fail "willing sudo: the install step was '${calls[1]:-}'"

if ((failures)); then
  exit 1
fi
echo "install-deps.sh as a user who is not root: all checks passed"
