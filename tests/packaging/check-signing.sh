#!/usr/bin/env bash
# Checks the Authenticode signing of tools/make-packages.sh with a throwaway
# self-signed certificate made here with openssl:
# - every way the signing can be asked for wrongly (no certificate, a folder,
#   a file that is not PKCS#12, a wrong password, no password file, a
#   password without a certificate, a time-stamp server that does not
#   answer) stops the script with its message and leaves no zip and no
#   SHA256SUMS, not even those of an earlier run;
# - a signed build: tellan.exe, tellan-msgcheck.exe and VSLIB.dll in the zip carry SHA-256
#   signatures that osslsigncode verifies against that certificate (and not
#   against another one), and SHA256SUMS holds the signed zip's sum; the MSI
#   is signed as well, and holds the signed programs;
# - the signed tellan.exe runs under 32-bit Wine (a WOW64 process; where
#   this machine runs no 32-bit programs, in the VM of tools/vm32.sh) with the
#   signed VSLIB.dll: its box appears and is dismissed, the library starts
#   and closes, the run ends with status 0 (tests/win32/windows_box_test.py).
# Builds in this checkout's build-deb and build-win32 and writes its packages
# to a folder of its own, so dist/ stays as it was. Exits nonzero on failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd -P)
version=$(sed -n 's/^project(TELLAN VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
top=tellan-$version-win32

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

work=$(mktemp -d /tmp/tellan-signing.XXXXXX)
# shellcheck source=../lib/xvfb.sh
. "$root/tests/lib/xvfb.sh"
cleanup() {
  WINEPREFIX=$work/wineprefix wineserver -k >/dev/null 2>&1
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

echo "== A throwaway code-signing certificate"
certificate() {
  openssl req -x509 -newkey rsa:2048 -sha256 -nodes -days 2 -subj "/CN=$1" \
    -addext extendedKeyUsage=codeSigning -keyout "$work/$2.key" -out "$work/$2.pem" 2>/dev/null
}
certificate "TELLAN test signer" signer && certificate "Someone else" stranger || {
  echo "FAIL: openssl cannot make a certificate"
  exit 1
}
# The password file as a person writes it: one line with its line end.
printf 'correct horse battery\n' >"$work/password"
printf 'wrong horse\n' >"$work/wrong-password"
openssl pkcs12 -export -inkey "$work/signer.key" -in "$work/signer.pem" -passout "file:$work/password" \
  -out "$work/signer.p12" || { echo "FAIL: openssl cannot write the PKCS#12 file"; exit 1; }
pass "certificate and PKCS#12 file made"

# make-packages.sh with only the given signing variables, into DIST.
make_packages() {
  local dist=$1
  shift
  env -u TELLAN_SIGN_PKCS12 -u TELLAN_SIGN_PASSWORD_FILE -u TELLAN_SIGN_TIMESTAMP_URL "$@" \
    bash "$root/tools/make-packages.sh" "$dist"
}

echo "== Signing asked for wrongly"
# what | variables | a part of the message
rows=(
  "no certificate file|TELLAN_SIGN_PKCS12=$work/none.p12 TELLAN_SIGN_PASSWORD_FILE=$work/password|none.p12, which does not exist"
  "a folder as certificate|TELLAN_SIGN_PKCS12=$work TELLAN_SIGN_PASSWORD_FILE=$work/password|which is not a file"
  "a PEM file as certificate|TELLAN_SIGN_PKCS12=$work/signer.pem TELLAN_SIGN_PASSWORD_FILE=$work/password|wrong password, or not a PKCS#12 file"
  "a wrong password|TELLAN_SIGN_PKCS12=$work/signer.p12 TELLAN_SIGN_PASSWORD_FILE=$work/wrong-password|wrong password, or not a PKCS#12 file"
  "no password file|TELLAN_SIGN_PKCS12=$work/signer.p12 TELLAN_SIGN_PASSWORD_FILE=$work/none|none, which does not exist"
  "a certificate without password file|TELLAN_SIGN_PKCS12=$work/signer.p12|TELLAN_SIGN_PASSWORD_FILE does not name"
  "a password file without certificate|TELLAN_SIGN_PASSWORD_FILE=$work/password|names no certificate"
  "a time-stamp server that does not answer|TELLAN_SIGN_PKCS12=$work/signer.p12 TELLAN_SIGN_PASSWORD_FILE=$work/password TELLAN_SIGN_TIMESTAMP_URL=http://127.0.0.1:9/|could not sign tellan.exe"
)
for row in "${rows[@]}"; do
  IFS='|' read -r what variables message <<<"$row"
  dist=$work/dist-failed
  # Packages of an earlier run, which must not survive a failed one.
  mkdir -p "$dist"
  touch "$dist/$top.zip" "$dist/tellan-$version.msi" "$dist/SHA256SUMS"
  read -ra assignments <<<"$variables"
  make_packages "$dist" "${assignments[@]}" >"$work/failed.log" 2>&1
  status=$?
  left=$(ls -A "$dist" 2>/dev/null)
  if ((status == 0)); then
    fail "$what: make-packages.sh succeeded"
  elif ! grep -Fq "make-packages.sh: " "$work/failed.log" || ! grep -Fq "$message" "$work/failed.log"; then
    fail "$what: no message with '$message':"$'\n'"$(tail -n 15 "$work/failed.log")"
  elif [[ -n $left ]]; then
    fail "$what: left in dist: $left"
  else
    pass "$what: stopped ($(grep -F 'make-packages.sh: ' "$work/failed.log" | head -n 1))"
  fi
done

echo "== A signed build"
signed=$work/dist-signed
if ! make_packages "$signed" TELLAN_SIGN_PKCS12="$work/signer.p12" \
  TELLAN_SIGN_PASSWORD_FILE="$work/password" >"$work/signed.log" 2>&1; then
  cat "$work/signed.log"
  echo "FAIL: the signed build failed"
  exit 1
fi
grep -E '^signed ' "$work/signed.log"
(cd "$signed" && sha256sum --check --strict --quiet SHA256SUMS) && grep -q " $top.zip\$" "$signed/SHA256SUMS" &&
  pass "SHA256SUMS holds the signed zip" || fail "SHA256SUMS does not match the signed packages"
mkdir -p "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$signed/$top.zip")
unpacked=$work/zip/$top
for file in tellan.exe tellan-msgcheck.exe VSLIB/VSLIB.dll; do
  if osslsigncode verify -in "$unpacked/$file" -CAfile "$work/signer.pem" >"$work/verify.log" 2>&1 &&
    grep -q 'Signature verification: ok' "$work/verify.log" &&
    grep -Eq 'Message digest algorithm *: SHA256' "$work/verify.log" &&
    grep -q 'CN=TELLAN test signer' "$work/verify.log"; then
    pass "$file: SHA-256 signature of the test signer verified"
  else
    fail "$file: osslsigncode verify:"$'\n'"$(cat "$work/verify.log")"
  fi
  osslsigncode verify -in "$unpacked/$file" -CAfile "$work/stranger.pem" >/dev/null 2>&1 &&
    fail "$file: verified against a certificate that did not sign it" ||
    pass "$file: not verified against another certificate"
done

# The docs name every file the script signs.
signing_docs=$(sed -n '/^## Signing the Windows programs/,/^```/p' "$root/docs/packaging.md" | tr '\n' ' ')
while read -r signed_file; do
  signed_file=${signed_file##*/}
  signed_file=${signed_file//\$version/<version>}
  [[ $signing_docs == *"\`$signed_file\`"* ]] && pass "docs/packaging.md names $signed_file among the signed files" ||
    fail "docs/packaging.md does not name $signed_file among the signed files"
done < <(sed -n 's/^ *((!*signing)) *|| *sign "\([^"]*\)".*/\1/p; s/^ *sign "\([^"]*\)".*/\1/p' "$root/tools/make-packages.sh")

# The MSI: signed itself, and built from the signed programs.
msi=$signed/tellan-$version.msi
if osslsigncode verify -in "$msi" -CAfile "$work/signer.pem" >"$work/verify.log" 2>&1 &&
  grep -q 'Signature verification: ok' "$work/verify.log" && grep -q 'CN=TELLAN test signer' "$work/verify.log"; then
  pass "tellan-$version.msi: signature of the test signer verified"
else
  fail "tellan-$version.msi: osslsigncode verify:"$'\n'"$(cat "$work/verify.log")"
fi
grep -q " tellan-$version.msi\$" "$signed/SHA256SUMS" || fail "SHA256SUMS does not hold the signed MSI"
mkdir -p "$work/msi"
msiextract -C "$work/msi" "$msi" >/dev/null 2>&1
for file in tellan.exe tellan-msgcheck.exe; do
  packed=$(find "$work/msi" -name "$file" | head -n 1)
  [[ -n $packed ]] && cmp -s "$packed" "$unpacked/$file" && pass "the MSI's $file is the signed one" ||
    fail "the MSI's $file is not the zip's signed $file"
done

# Signing adds only the signature: the program signed by someone else from
# the same build has the same Authenticode digest (the way a rebuild checks a
# signed release). The zip holds the files as installed, stripped, so the
# other signer signs those too.
digest() { osslsigncode verify -in "$1" 2>/dev/null | sed -n 's/^Current message digest *: *\([0-9A-F]*\).*/\1/p'; }
openssl pkcs12 -export -inkey "$work/stranger.key" -in "$work/stranger.pem" -passout pass: -out "$work/stranger.p12"
cmake --install "$root/build-win32" --prefix "$work/unsigned" --strip >/dev/null
for file in tellan.exe tellan-msgcheck.exe VSLIB/VSLIB.dll; do
  name=$(basename "$file")
  osslsigncode sign -pkcs12 "$work/stranger.p12" -pass "" -h sha256 -in "$work/unsigned/$file" \
    -out "$work/other-$name" >/dev/null 2>&1
  released=$(digest "$unpacked/$file")
  other=$(digest "$work/other-$name")
  [[ -n $released && $released == "$other" ]] &&
    pass "$file: the same Authenticode digest when the build is signed with another certificate" ||
    fail "$file: Authenticode digest '$released', signed by another '$other'"
done

echo "== The signed program under 32-bit Wine"
# 32-bit Wine needs a kernel that runs 32-bit programs, or the VM of
# tools/vm32.sh; in the test command the PE32 lane runs it in the boot and
# the prefix of the i686 ctest (tests/lib/pe32-queue.sh).
cp "$unpacked/VSLIB/VSLIB.dll" "$unpacked/"
# shellcheck source=../lib/pe32-queue.sh
. "$root/tests/lib/pe32-queue.sh"
pe32_check "the signed tellan.exe with the signed VSLIB.dll under 32-bit Wine" "$unpacked" \
  "$root/tests/packaging/signed-program-run.sh" "$work"

if ((failures)); then
  echo "$failures signing check(s) failed"
  exit 1
fi
echo "All signing checks passed."
