#!/usr/bin/env bash
# Checks the packages that tools/make-packages.sh wrote, as a user meets them:
#   check-packages.sh [dist folder]
# - the .deb: lintian finds no error; version, dependencies, conffile, files;
#   installed with apt-get, the program run from PATH with nothing but LANG set
#   (no display, no terminal: the box goes to standard error) finds
#   /etc/tellan/registry.reg and shows the German box; purged, nothing is
#   left. When tellan is installed on the machine already, that part is
#   skipped (and said so), so that the machine is left as found; a package
#   only in 'config-files' state is installed over.
# - the manual page renders without warnings and shows the version;
# - hardening-check: the program and its libraries stack-protected, with
#   read-only relocations and immediate binding;
# - the zip: its files, tellan.exe's version resource, and tellan.exe run
#   under 32-bit Wine (where this machine runs no 32-bit programs, in the VM
#   of tools/vm32.sh);
# - the MSI: its tables (components and their registry views, upgrade rules,
#   the zip's files), then under Wine's msiexec: installed, upgraded from a
#   lower version, refused as a downgrade, uninstalled without a trace, and
#   installed over the product's own settings (tests/packaging/msi_wine_test.py,
#   run where the zip's tellan.exe runs).
# Exits nonzero on any failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(cd "${1:-$root/dist}" && pwd)
version=$(sed -n 's/^project(TELLAN VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
deb=$dist/tellan_${version}_$(dpkg --print-architecture).deb
zip=$dist/tellan-${version}-win32.zip
msi=$dist/tellan-${version}.msi
messages=$root/examples/messages

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

work=$(mktemp -d)
installed_here=0
purge() { flock /tmp/tellan-apt.lock apt-get purge -y -qq tellan >"$work/purge.log" 2>&1; }
# shellcheck source=../lib/xvfb.sh
. "$root/tests/lib/xvfb.sh"
cleanup() {
  if ((installed_here)); then purge; fi
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# Files of a package or archive, one per line, sorted, without folders.
sorted_files() { grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort; }

echo "== Debian package $deb"
[[ -n $version && -f $deb ]] || { echo "FAIL: no package $deb (run tools/make-packages.sh)"; exit 1; }

if lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
  pass "lintian reports no error"
else
  fail "lintian:"
  grep -v 'root privileges' "$work/lintian.log"
fi

[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] && pass "version $version" ||
  fail "package version $(dpkg-deb -f "$deb" Version), expected $version"
depends=$(dpkg-deb -f "$deb" Depends)
missing_libraries=0
for library in libc6 libstdc++6 libxml2 libicu; do
  [[ $depends == *"$library"* ]] || { fail "Depends lacks $library (found: $depends)"; missing_libraries=1; }
done
((missing_libraries)) || pass "Depends found from the shared libraries: $depends"
[[ $(dpkg-deb -f "$deb" Recommends) == *libgtk-3-0* ]] || fail "GTK for the desktop boxes is not recommended"
[[ $(dpkg-deb -I "$deb" conffiles 2>/dev/null) == /etc/tellan/registry.reg ]] &&
  pass "the settings store is the one conffile" || fail "conffiles: $(dpkg-deb -I "$deb" conffiles 2>&1)"

expected_files="etc/tellan/registry.reg
usr/bin/tellan
usr/bin/tellan-msgcheck
usr/lib/$multiarch/tellan/libVSLIB.so
usr/lib/$multiarch/tellan/tellan-xml.so
usr/share/doc/tellan/changelog.gz
usr/share/doc/tellan/copyright
usr/share/man/man1/tellan-msgcheck.1.gz
usr/share/man/man1/tellan.1.gz
usr/share/tellan/messages/messages-neutral.xml
usr/share/tellan/messages/messages.xml"
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sorted_files)
[[ $files == "$expected_files" ]] && pass "package files" ||
  fail "package files:"$'\n'"$files"$'\n'"expected:"$'\n'"$expected_files"

echo "== Manual page"
dpkg-deb -x "$deb" "$work/deb"
page=$work/deb/usr/share/man/man1/tellan.1.gz
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] && pass "man -l renders tellan.1 without warnings" || fail "man warnings: $warnings"
rendered=$(MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)
for text in "TELLAN $version" "/etc/tellan/registry.reg" TELLAN_REGISTRY_FILE LC_MESSAGES DISPLAY \
  WAYLAND_DISPLAY VSLIB_JOB_DIR VSLIB_TRACE VSLIB_CREATE_RESULT "EXIT STATUS" "/usr/share/tellan/messages/messages.xml"; do
  [[ $rendered == *"$text"* ]] || fail "the manual page does not mention $text"
done

echo "== Hardening of the packaged binaries"
for binary in "$work/deb/usr/bin/"* "$work/deb/usr/lib/$multiarch/tellan/"*.so; do
  report=$(hardening-check "$binary" 2>&1)
  missing=$(grep -E '^ (Stack protected|Read-only relocations|Immediate binding):' <<<"$report" | grep -v ': yes' || true)
  [[ -z $missing ]] && pass "hardening-check $(basename "$binary"): stack protector, RELRO, BIND_NOW" ||
    fail "hardening-check $(basename "$binary"):"$'\n'"$missing"
done

checker_page=$work/deb/usr/share/man/man1/tellan-msgcheck.1.gz
warnings=$(MANWIDTH=80 man --warnings -l "$checker_page" 2>&1 >/dev/null)
[[ -z $warnings ]] && pass "man -l renders tellan-msgcheck.1 without warnings" || fail "man warnings: $warnings"
rendered=$(MANWIDTH=200 man -l "$checker_page" 2>/dev/null | col -b)
for text in "TELLAN $version" "/etc/tellan/registry.reg" TELLAN_REGISTRY_FILE --lcid --locale --json \
  "EXIT STATUS" lcid-unassigned; do
  [[ $rendered == *"$text"* ]] || fail "the checker's manual page does not mention $text"
done

echo "== Installed from the package"
# Why installing here is not safe, or nothing: only a tellan that is
# installed (or one dpkg does not know of) is left alone. A package only in
# 'config-files' state (removed, its conffile kept) is installed over when
# the kept settings store is the one it shipped; the purge then removes it.
unsafe_to_install() {
  local state conffile sum
  state=$(dpkg-query -W -f='${db:Status-Status}' tellan 2>/dev/null)
  case ${state:-not-installed} in
    not-installed)
      [[ ! -e /usr/bin/tellan && ! -e /etc/tellan ]] ||
        echo "a tellan that dpkg does not know of is on this machine"
      ;;
    config-files)
      read -r conffile sum _ <<<"$(dpkg-query -W -f='${Conffiles}' tellan 2>/dev/null)"
      [[ -z $conffile || ( -f $conffile && $(md5sum <"$conffile" | cut -d' ' -f1) == "$sum" ) ]] ||
        echo "tellan was removed, and its kept $conffile was changed or deleted since"
      ;;
    *) echo "tellan is installed on this machine (dpkg state '$state')" ;;
  esac
}
reason=$(unsafe_to_install)
if [[ -n $reason ]]; then
  echo "SKIPPED: $reason; not installing over it"
else
  if flock /tmp/tellan-apt.lock apt-get install -y -qq --no-install-recommends "$deb" >"$work/install.log" 2>&1; then
    installed_here=1
    pass "apt-get install $(basename "$deb")"
  else
    fail "apt-get install:"
    cat "$work/install.log"
  fi
fi

if ((installed_here)); then
  # A photo the library accepts and one it rejects (20:1): the job starts
  # with one image and the user is told of the other in German.
  run=$work/run
  mkdir -p "$run"
  list=$run/photos.txt
  printf '%s\n' "$root/examples/photos/harbour.jpg" "$root/examples/photos/panorama.jpg" >"$list"
  # setsid: no controlling terminal, so the box goes to standard error.
  (cd "$run" && env -i PATH=/usr/bin:/bin LANG=de_DE.UTF-8 setsid -w tellan fcc "$list" \
    </dev/null >"$run/stdout" 2>"$run/stderr")
  status=$?
  [[ $(env -i PATH=/usr/bin:/bin sh -c 'command -v tellan') == /usr/bin/tellan ]] ||
    fail "tellan on PATH is not /usr/bin/tellan"
  [[ $status == 0 ]] || fail "exit status $status"
  # The box as the installed message file words it for de-DE (LCID 0407).
  expected_box=$(python3 - /usr/share/tellan/messages/messages.xml <<'EOF'
import sys
import xml.etree.ElementTree as ET
culture = next(c for c in ET.parse(sys.argv[1]).getroot().iter("Culture") if c.get("LCID") == "0407")
print("(X) " + culture.findtext("MsgBoxTitle").strip())
print(culture.findtext("ErrVSTIncNoSupportFile").strip())
EOF
)
  [[ $(cat "$run/stderr") == "$expected_box" ]] && pass "German box from /etc/tellan/registry.reg" ||
    fail "box on standard error:"$'\n'"$(cat "$run/stderr")"$'\n'"expected:"$'\n'"$expected_box"
  grep -Eq '^VSLIB: job started in vslib-jobs/job-[0-9]{8}-[0-9]{6} with 1 image\(s\)$' "$run/stdout" &&
    grep -q "harbour.jpg\" JPEG 640x480" "$run"/vslib-jobs/job-*/manifest.txt &&
    pass "the installed library started the job" || fail "no job: $(cat "$run/stdout")"
  [[ ! -e $list ]] || fail "the photo list was not deleted"

  # The installed checker reads the installed files through the installed
  # settings store and module: the shipped files have no finding. The path
  # is reported as the program opens it on Linux, one an editor can open.
  checked=$(env -i PATH=/usr/bin:/bin tellan-msgcheck --lcid 0407 --json)
  status=$?
  [[ $status == 0 && $checked == *'"choice":"user-lcid"'* && $checked == *'"/usr/share/tellan/messages/messages.xml"'* ]] &&
    pass "the installed tellan-msgcheck finds nothing in the installed files" ||
    fail "tellan-msgcheck: status $status: $checked"

  if purge; then
    installed_here=0
    left=$(ls -d /usr/bin/tellan /usr/bin/tellan-msgcheck /etc/tellan /usr/share/tellan /usr/share/doc/tellan \
      /usr/share/man/man1/tellan.1.gz "/usr/lib/$multiarch/tellan" 2>/dev/null)
    state=$(dpkg-query -W -f='${db:Status-Status}' tellan 2>/dev/null)
    [[ -z $left && ( -z $state || $state == not-installed ) ]] && pass "purged, nothing left" ||
      fail "after the purge: dpkg state '$state', left: $left"
  else
    fail "apt-get purge: $(cat "$work/purge.log")"
  fi
fi

echo "== Windows zip $zip"
[[ -f $zip ]] || { echo "FAIL: no zip $zip"; exit 1; }
top=tellan-$version-win32
expected_entries="$top/README.txt
$top/THIRD-PARTY-NOTICES.txt
$top/VSLIB/VSLIB.dll
$top/messages/messages-neutral.xml
$top/messages/messages.xml
$top/tellan-msgcheck.exe
$top/tellan.exe
$top/vistello.reg"
entries=$(cmake -E tar tf "$zip" | sorted_files)
[[ $entries == "$expected_entries" ]] && pass "zip entries" ||
  fail "zip entries:"$'\n'"$entries"$'\n'"expected:"$'\n'"$expected_entries"
mkdir -p "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
unpacked=$work/zip/$top

for file in messages.xml messages-neutral.xml; do
  cmp -s "$messages/$file" "$unpacked/messages/$file" || fail "messages/$file differs from the shipped one"
done
sh "$root/tests/win32/check-program.sh" i686-w64-mingw32-objdump "$unpacked/tellan.exe" pe32 \
  i686-w64-mingw32-windres || fail "tellan.exe is not the shipping program"
sh "$root/tests/win32/check-msgcheck.sh" i686-w64-mingw32-objdump "$unpacked/tellan-msgcheck.exe" pe32 \
  i686-w64-mingw32-windres || fail "tellan-msgcheck.exe is not the console checker"
vslib_headers=$(i686-w64-mingw32-objdump -p "$unpacked/VSLIB/VSLIB.dll" 2>&1)
grep -Eq '^Magic[[:space:]]+010b' <<<"$vslib_headers" && grep -q 'VSLibSetMode' <<<"$vslib_headers" &&
  pass "VSLIB/VSLIB.dll is the 32-bit stand-in" || fail "VSLIB/VSLIB.dll is not the 32-bit stand-in"

resources=$(i686-w64-mingw32-windres -i "$unpacked/tellan.exe" -O rc 2>/dev/null)
commas="${version//./, }, 0"
missing_lines=0
for line in "FILEVERSION $commas" "PRODUCTVERSION $commas" "VALUE \"FileVersion\", \"$version\"" \
  "VALUE \"ProductVersion\", \"$version\"" "VALUE \"ProductName\", \"TELLAN\"" \
  "VALUE \"FileDescription\", \"TELLAN photo hand-off of Vistello\""; do
  grep -Fq "$line" <<<"$resources" || { fail "version resource lacks: $line"; missing_lines=1; }
done
((missing_lines)) || pass "tellan.exe's version resource says $version"

# Every PE file's own version resource, stripped, the notices; the notice of
# stb_image the same as the .deb's copyright file gives.
python3 "$root/tests/win32/check_shipped_files.py" "$unpacked" "$version" && pass "the zip's PE files and notices" ||
  fail "the zip's PE files or notices (above)"
python3 - "$root/packaging/copyright" "$unpacked/THIRD-PARTY-NOTICES.txt" <<'PYTHON' &&
import re, sys
deb = open(sys.argv[1]).read()
paragraph = re.search(r"^License: Expat\n((?: .*\n)+)", deb, re.M).group(1)
text = "\n".join("" if line == " ." else line[1:] for line in paragraph.splitlines())
sys.exit(text not in open(sys.argv[2], newline="").read().replace("\r\n", "\n"))
PYTHON
  pass "the zip's notice of stb_image is the .deb's" || fail "the zip's notice of stb_image differs from the .deb's copyright"

head -n 1 "$unpacked/vistello.reg" | grep -q $'^Windows Registry Editor Version 5.00\r$' ||
  fail "vistello.reg is not a regedit file with CR LF line ends"
for name in tellan.exe messages VSLIB.dll vistello.reg "TELLAN $version" "msiexec /i tellan-$version.msi /qn /l*v"; do
  grep -Fq "$name" "$unpacked/README.txt" || fail "README.txt does not mention $name"
done

# 32-bit Wine needs a kernel that runs 32-bit programs, or the VM of
# tools/vm32.sh; in the test command the PE32 lane runs it in the boot and
# the prefix of the i686 ctest (tests/lib/pe32-queue.sh).
cp "$unpacked/VSLIB/VSLIB.dll" "$unpacked/"
# shellcheck source=../lib/pe32-queue.sh
. "$root/tests/lib/pe32-queue.sh"
pe32_check "the zip's tellan.exe runs under 32-bit Wine" "$unpacked" \
  "$root/tests/packaging/zip-program-run.sh" "$work"

echo "== Windows Installer package $msi"
if [[ ! -f $msi ]]; then
  fail "no MSI $msi"
else
  /usr/bin/python3 "$root/tests/packaging/check_msi.py" "$msi" "$version" "$unpacked" &&
    pass "the MSI's tables" || fail "the MSI's tables (above)"
  # A lower version of the same files, to upgrade from and to be refused.
  msi_run=$work/msi-run
  mkdir -p "$msi_run" "$work/msi"
  cp "$msi" "$unpacked/VSLIB/VSLIB.dll" "$unpacked"/messages/*.xml "$msi_run/"
  SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-0} /usr/bin/python3 "$root/tools/make-msi.py" "$unpacked" 0.0.1 \
    "$msi_run/tellan-older.msi" >/dev/null || fail "could not build the lower version's MSI"
  # A 64-bit prefix of its own where the check runs alone.
  pe32_check "the MSI under Wine's msiexec (install, upgrade, downgrade refused, uninstall, over the product)" \
    "$msi_run" "$root/tests/packaging/msi-run.sh" "$work/msi"
fi

echo "== The sizes in docs/packaging.md"
# Within 10%, so that a small change of the code does not call for new
# figures; a larger one does, and the true ones are printed to paste.
/usr/bin/python3 - "$root/docs/packaging.md" "$unpacked" "$zip" "$msi" <<'PYTHON' &&
import os, re, sys
doc, folder, zip_file, msi = sys.argv[1:]
paths = {"tellan.exe": os.path.join(folder, "tellan.exe"),
         "tellan-msgcheck.exe": os.path.join(folder, "tellan-msgcheck.exe"),
         "VSLIB.dll": os.path.join(folder, "VSLIB", "VSLIB.dll"),
         "tellan-<version>-win32.zip": zip_file, "tellan-<version>.msi": msi}
table = open(doc).read().split("<!-- sizes: checked by tests/packaging/check-packages.sh -->\n", 1)[-1]
rows = dict(re.findall(r"^\| `([^`]+)` \| ([0-9,]+) \|$", table.split("\n\n", 1)[0], re.M))
sizes = {name: os.path.getsize(path) if os.path.exists(path) else 0 for name, path in paths.items()}
wrong = [name for name in paths if name not in rows or abs(int(rows[name].replace(",", "")) - sizes[name]) > sizes[name] / 10]
for name in wrong:
    print("docs/packaging.md gives %s as %s bytes; it has %s" % (name, rows.get(name, "nothing"), format(sizes[name], ",")))
if wrong:
    print("The table as it is now:\n" + "\n".join("| `%s` | %s |" % (n, format(b, ",")) for n, b in sizes.items()))
sys.exit(1 if wrong else 0)
PYTHON
  pass "the sizes in docs/packaging.md are the packages' (within 10%)" || fail "the sizes in docs/packaging.md (above)"

if ((failures)); then
  echo "$failures package check(s) failed"
  exit 1
fi
echo "All package checks passed."
