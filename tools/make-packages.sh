#!/usr/bin/env bash
# Writes the packages a user installs to dist/ (or the folder given:
# make-packages.sh [DIST]):
#   tellan_<version>_<arch>.deb   the Linux program for /usr, made with CPack;
#   tellan-<version>-win32.zip    the shipping i686 tellan.exe with its files;
#   tellan-<version>.msi          the same programs and message files as a
#                                 64-bit Windows Installer package (wixl,
#                                 tools/make-msi.py);
#   SHA256SUMS                    the checksums of all three.
# Builds in build-deb (prefix /usr, so the program reads /etc/tellan) and
# build-win32 (the shipping build, configured as tests/win32/run.sh does, so
# the zip holds the program those tests ran; only what the packages hold is
# built here, the tests are built and run by tests/win32/run.sh).
#
# The same commit gives the same bytes, wherever and whenever it is built:
# every time in the packages is SOURCE_DATE_EPOCH, by default the time of the
# last commit (tests/packaging/check-reproducible.sh checks it).
#
# Authenticode signing of the PE files and the MSI, only when asked for:
#   TELLAN_SIGN_PKCS12         the PKCS#12 file with the certificate and its key
#   TELLAN_SIGN_PASSWORD_FILE  a file holding the key's password
#   TELLAN_SIGN_TIMESTAMP_URL  optional: an RFC 3161 time-stamp server
# A signing that cannot be done stops the script before anything is built,
# or at the latest before the zip and the MSI are written; dist/ is then left without
# packages.
set -euo pipefail
# The modes of the folders CPack puts into the .deb follow the umask.
umask 0022
dist=${1:-}
[[ -z $dist ]] || dist=$(mkdir -p "$dist" && cd "$dist" && pwd -P)
cd "$(dirname "$0")/.."
root=$(pwd -P)
jobs=${TELLAN_JOBS:-2}
dist=${dist:-$root/dist}
version=$(sed -n 's/^project(TELLAN VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

fail() {
  echo "make-packages.sh: $*" >&2
  exit 1
}

# A file the signing needs: there, a regular file, and readable.
check_signing_file() {
  local variable=$1 path=${!1}
  [[ -e $path ]] || fail "$variable names $path, which does not exist"
  [[ -f $path ]] || fail "$variable names $path, which is not a file"
  head -c 1 "$path" >/dev/null 2>&1 || fail "$variable names $path, which cannot be read"
}

# Nothing of a run that failed stays in dist/: no half-signed zip, no
# checksums of packages that are not there, no older packages either. (Only
# the files this script writes: DIST may be a folder of the caller's.)
clear_dist() {
  [[ ! -d $dist ]] || rm -f "$dist"/tellan_*.deb "$dist"/tellan-*.zip "$dist"/tellan-*.msi "$dist"/*.partial "$dist/SHA256SUMS"
}
clear_dist
finish() {
  local status=$?
  if ((status)); then
    clear_dist
    echo "make-packages.sh: failed; no packages written" >&2
  fi
}
trap finish EXIT

signing=0
if [[ -n ${TELLAN_SIGN_PKCS12:-} ]]; then
  [[ -n ${TELLAN_SIGN_PASSWORD_FILE:-} ]] ||
    fail "TELLAN_SIGN_PKCS12 is set, but TELLAN_SIGN_PASSWORD_FILE does not name the file with its password"
  check_signing_file TELLAN_SIGN_PKCS12
  check_signing_file TELLAN_SIGN_PASSWORD_FILE
  # The password is tried before the build, by opening the file as
  # osslsigncode will (older files need OpenSSL's legacy algorithms).
  if ! openssl pkcs12 -in "$TELLAN_SIGN_PKCS12" -passin "file:$TELLAN_SIGN_PASSWORD_FILE" -noout 2>/dev/null &&
    ! openssl pkcs12 -legacy -in "$TELLAN_SIGN_PKCS12" -passin "file:$TELLAN_SIGN_PASSWORD_FILE" -noout 2>/dev/null; then
    fail "cannot open $TELLAN_SIGN_PKCS12 with the password in $TELLAN_SIGN_PASSWORD_FILE: wrong password, or not a PKCS#12 file"
  fi
  signing=1
elif [[ -n ${TELLAN_SIGN_PASSWORD_FILE:-}${TELLAN_SIGN_TIMESTAMP_URL:-} ]]; then
  # Asked for signing without a certificate: an unsigned zip would pass for
  # the signed one.
  fail "TELLAN_SIGN_PASSWORD_FILE or TELLAN_SIGN_TIMESTAMP_URL is set, but TELLAN_SIGN_PKCS12 names no certificate"
fi

bash tools/install-deps.sh

# The time of every file in the packages. Outside a git checkout (a source
# archive), the newest file of the sources stands for the last commit; in an
# archive made by git archive every file has the commit's time, so both
# give the same.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  if [[ $(git rev-parse --show-toplevel 2>/dev/null) == "$root" ]]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(find . \( -path ./.git -o -path './build*' -o -path ./dist \) -prune -o -type f \
      -printf '%T@\n' | sort -n | tail -n 1 | cut -d. -f1)
  fi
fi
[[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] || fail "SOURCE_DATE_EPOCH is not a number of seconds: '$SOURCE_DATE_EPOCH'"
export SOURCE_DATE_EPOCH
echo "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC'))"

mkdir -p "$dist"

# Packages are made from release builds, of what they install only.
build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$root/$dir" -j"$jobs" --target tellan_installed
}

sign() {
  local file=$1 description=$2 log
  log=$(mktemp)
  local options=(sign -pkcs12 "$TELLAN_SIGN_PKCS12" -readpass "$TELLAN_SIGN_PASSWORD_FILE" -h sha256
    -n "$description" -in "$file" -out "$file.signed")
  [[ -z ${TELLAN_SIGN_TIMESTAMP_URL:-} ]] || options+=(-ts "$TELLAN_SIGN_TIMESTAMP_URL")
  if ! osslsigncode "${options[@]}" >"$log" 2>&1; then
    rm -f "$file.signed"
    echo "osslsigncode said:" >&2
    sed 's/^/  /' "$log" >&2
    rm -f "$log"
    local cause="osslsigncode's message is above"
    [[ -z ${TELLAN_SIGN_TIMESTAMP_URL:-} ]] || cause="$cause; did the time-stamp server $TELLAN_SIGN_TIMESTAMP_URL answer?"
    fail "could not sign $(basename "$file") with $TELLAN_SIGN_PKCS12 ($cause)"
  fi
  rm -f "$log"
  mv "$file.signed" "$file"
  echo "signed $(basename "$file") (SHA-256)"
}

echo "=== DEB package from build-deb"
# Debian's own compiler and linker flags, with every hardening feature; they
# map the checkout's path to "." (-ffile-prefix-map), so no build folder is
# recorded.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
compile_flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
link_flags=$(dpkg-buildflags --get LDFLAGS)
build build-deb -DCMAKE_INSTALL_PREFIX=/usr -DTELLAN_BUILD_TESTS=OFF \
  -DCMAKE_C_FLAGS="$compile_flags" -DCMAKE_CXX_FLAGS="$compile_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$link_flags" -DCMAKE_SHARED_LINKER_FLAGS="$link_flags"
rm -f "$root"/build-deb/tellan_*.deb
(cd "$root/build-deb" && cpack -G DEB >/dev/null)
cp "$root"/build-deb/tellan_*.deb "$dist/"

echo "=== Windows zip from build-win32"
build build-win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" -DTELLAN_BUILD_TESTS=ON
top=tellan-$version-win32
stage=$root/build-win32/zip/$top
rm -rf "$root/build-win32/zip"
# Stripped: the debugging sections are a quarter of a program and of no use
# to its users.
cmake --install "$root/build-win32" --prefix "$stage" --strip >/dev/null
if ((signing)); then
  sign "$stage/tellan.exe" "TELLAN $version"
  sign "$stage/tellan-msgcheck.exe" "TELLAN message-file checker $version"
  sign "$stage/VSLIB/VSLIB.dll" "VSLIB stand-in of TELLAN $version"
fi
python3 tools/make-zip.py "$stage" "$dist/$top.zip"

echo "=== Windows Installer package from the zip's files"
# Debian's Python, which has python3-olefile.
/usr/bin/python3 tools/make-msi.py "$stage" "$version" "$root/build-win32/tellan-$version.msi"
((!signing)) || sign "$root/build-win32/tellan-$version.msi" "TELLAN $version"
mv "$root/build-win32/tellan-$version.msi" "$dist/"

(cd "$dist" && sha256sum -- tellan_*.deb tellan-*.zip tellan-*.msi >"$root/build-win32/SHA256SUMS" &&
  mv "$root/build-win32/SHA256SUMS" SHA256SUMS)

echo "Packages in $dist:"
ls -l "$dist"
