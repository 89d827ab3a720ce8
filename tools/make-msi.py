#!/usr/bin/python3
"""Builds the MSI of TELLAN from an install tree of the Windows build (the
zip's folder, made by `cmake --install --strip`):
    make-msi.py FOLDER VERSION MSI
with Debian's wixl from packaging/windows/tellan.wxs, then completes what
wixl cannot write and makes the same files give the same bytes:

- the custom action that installs into the product's folder runs at once
  (wixl makes it deferred);
- the conditions of the components (wixl has no Component/Condition): the
  settings and the message files only where the product has no settings of
  its own, or where they are TELLAN's from an earlier install;
- the product code follows the version (a major upgrade per version), the
  package code the package's contents; both are name-based UUIDs under the
  upgrade code, so they come out the same on every build;
- the summary information's times are SOURCE_DATE_EPOCH and its revision
  number is the package code (wixl writes the time of the build and a
  random UUID there); the files go into the cabinet with the time
  SOURCE_DATE_EPOCH.

Run with Debian's /usr/bin/python3 (python3-olefile). Exit status 0 when the
MSI is written, 1 otherwise (nothing is left at MSI then).
"""
import datetime
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import uuid
import xml.etree.ElementTree as ET

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
WXS = os.path.join(HERE, "..", "packaging", "windows", "tellan.wxs")
WIX = "{http://schemas.microsoft.com/wix/2006/wi}"

# Files of FOLDER that the package holds (the stand-in VSLIB.dll is not one:
# the product's own library belongs beside tellan.exe).
FILES = ["tellan.exe", "tellan-msgcheck.exe", "messages/messages.xml", "messages/messages-neutral.xml"]

# The product's settings and message files are the product's: where its
# InstallFolder is there and the settings are not TELLAN's own, the package
# writes none of them (and so removes none of them).
SETTINGS = "NOT PRODUCTFOLDER OR TELLANSETTINGS"
CONDITIONS = {"InstallFolderValue": SETTINGS, "MarvoValues": SETTINGS, "MessageFiles": SETTINGS}

# Property IDs of the summary information.
PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 9, 12, 13
SUMMARY = "\x05SummaryInformation"


def fail(message):
    sys.exit("make-msi.py: " + message)


def epoch():
    value = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not value.isdigit():
        fail("SOURCE_DATE_EPOCH is not a number of seconds: %r" % value)
    return int(value)


def upgrade_code():
    product = ET.parse(WXS).getroot().find(WIX + "Product")
    return uuid.UUID(product.get("UpgradeCode"))


def codes(folder, version):
    upgrade = upgrade_code()
    contents = hashlib.sha256(version.encode())
    for name in [WXS, os.path.abspath(__file__)] + [os.path.join(folder, f) for f in FILES]:
        with open(name, "rb") as source:
            contents.update(hashlib.sha256(source.read()).digest())
    contents.update(repr(sorted(CONDITIONS.items())).encode())
    product = uuid.uuid5(upgrade, "ProductCode " + version)
    package = uuid.uuid5(upgrade, "PackageCode " + contents.hexdigest())
    return str(product).upper(), str(package).upper()


def filetime(seconds):
    """A property's VT_FILETIME bytes: 100 ns since 1601-01-01 UTC."""
    ticks = (seconds + 11644473600) * 10000000
    return ticks.to_bytes(8, "little")


def fix_summary(msi, package_code, seconds):
    """Sets the times and the revision number in place: the stream keeps its
    size, as the new values have the old ones' sizes."""
    ole = olefile.OleFileIO(msi, write_mode=True)
    try:
        data = bytearray(ole.openstream(SUMMARY).read())
        section = int.from_bytes(data[44:48], "little")
        count = int.from_bytes(data[section + 4:section + 8], "little")
        found = set()
        for i in range(count):
            entry = section + 8 + 8 * i
            pid = int.from_bytes(data[entry:entry + 4], "little")
            at = section + int.from_bytes(data[entry + 4:entry + 8], "little")
            kind = int.from_bytes(data[at:at + 4], "little")
            if pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM) and kind == 64:  # VT_FILETIME
                data[at + 4:at + 12] = filetime(seconds)
                found.add(pid)
            elif pid == PID_REVNUMBER and kind == 30:  # VT_LPSTR
                length = int.from_bytes(data[at + 4:at + 8], "little")
                text = ("{%s}" % package_code).encode() + b"\0"
                if length != len(text):
                    fail("the revision number has %d bytes, not %d" % (length, len(text)))
                data[at + 8:at + 8 + length] = text
                found.add(pid)
        if found != {PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM}:
            fail("the summary information lacks a time or the revision number")
        ole.write_stream(SUMMARY, bytes(data))
    finally:
        ole.close()


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make-msi.py FOLDER VERSION MSI")
    folder, version, target = os.path.abspath(sys.argv[1]), sys.argv[2], os.path.abspath(sys.argv[3])
    seconds = epoch()
    product_code, package_code = codes(folder, version)
    partial = target + ".partial"
    with tempfile.TemporaryDirectory() as work:
        # The cabinet records each file's time.
        for name in FILES:
            copy = os.path.join(work, name)
            os.makedirs(os.path.dirname(copy), exist_ok=True)
            shutil.copyfile(os.path.join(folder, name), copy)
            os.utime(copy, (seconds, seconds))
        command = ["wixl", "--arch", "x64", "-o", partial, "-D", "Version=" + version,
                   "-D", "ProductCode=" + product_code, "-D", "PackageCode=" + package_code,
                   "-D", "SourceDir=.", os.path.abspath(WXS)]
        # wixl takes the sources' paths relative to its working folder only.
        wixl = subprocess.run(command, capture_output=True, text=True, cwd=work)
        if wixl.returncode != 0 or wixl.stderr.strip():
            if os.path.exists(partial):
                os.remove(partial)
            fail("wixl failed (status %d):\n%s" % (wixl.returncode, wixl.stderr))
    # wixl makes every custom action deferred; the install folder is set
    # before the costing, an immediate one (type 51).
    queries = ["UPDATE `CustomAction` SET `Type` = 51 WHERE `Action` = 'InstallIntoProductFolder'"]
    # wixl writes an "expandable" value as a plain string.
    queries += ["UPDATE `Registry` SET `Value` = '#%[#tellan.exe]' WHERE `Value` = '[#tellan.exe]'"]
    # wixl leaves the programs unversioned; Windows Installer would then never
    # replace a versioned tellan.exe of the product. make-packages.sh gives
    # the version of project(), which their version resources carry.
    four = ".".join((version.split(".") + ["0"] * 4)[:4])
    queries += ["UPDATE `File` SET `Version` = '%s', `Language` = '1033' WHERE `File` = '%s'" % (four, key)
                for key in ("tellan.exe", "tellan_msgcheck.exe")]
    queries += ["UPDATE `Component` SET `Condition` = '%s' WHERE `Component` = '%s'" % (condition, component)
               for component, condition in sorted(CONDITIONS.items())]
    try:
        for query in queries:
            subprocess.run(["msibuild", partial, "-q", query], check=True, capture_output=True, text=True)
        fix_summary(partial, package_code, seconds)
    except (subprocess.CalledProcessError, OSError) as error:
        os.remove(partial)
        fail("could not complete the MSI: %s" % error)
    os.replace(partial, target)
    print("%s: TELLAN %s, product code {%s}, package code {%s}, %s" % (
        os.path.basename(target), version, product_code, package_code,
        datetime.datetime.fromtimestamp(seconds, datetime.timezone.utc).strftime("%Y-%m-%d %H:%M:%S UTC")))


if __name__ == "__main__":
    main()
