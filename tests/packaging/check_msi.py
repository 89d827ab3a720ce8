#!/usr/bin/python3
"""Checks the MSI that tools/make-packages.sh wrote, as msiinfo reads it:
    check_msi.py MSI VERSION ZIP_FOLDER
- a 64-bit package (Template x64) of TELLAN by ORDEX at VERSION, the upgrade
  code of packaging/windows/tellan.wxs, a major upgrade that refuses an older
  version and runs before anything is installed;
- the install folder is the product's where its InstallFolder is found
  (a custom action between AppSearch and CostFinalize);
- every component in the registry view tellan.exe reads it from: the
  programs, the message files and InstallFolder 32-bit, the MARVO values and
  the event source 64-bit; the settings and the message files only where the
  product has none of its own;
- the files are the zip's own, byte for byte (the stand-in VSLIB.dll is not
  among them);
- the summary information carries SOURCE_DATE_EPOCH's time (when set), not
  the time of the build.
Prints one line per fault, exit status 1 when there is one.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WXS = os.path.join(ROOT, "packaging", "windows", "tellan.wxs")

BIT64 = 256  # msidbComponentAttributes64bit
SETTINGS = "NOT PRODUCTFOLDER OR TELLANSETTINGS"
# Component: (directory, 64-bit, condition).
COMPONENTS = {
    "TellanExe": ("InstallDir", False, ""),
    "MsgCheckExe": ("InstallDir", False, ""),
    "TellanKey": ("ORDEXFOLDER", False, ""),
    "EventSource": ("InstallDir", True, ""),
    "InstallFolderValue": ("InstallDir", False, SETTINGS),
    "MarvoValues": ("InstallDir", True, SETTINGS),
    "MessageFiles": ("MESSAGESFOLDER", False, SETTINGS),
}
# (component, key, name, value) of every registry value.
REGISTRY = {
    ("TellanKey", "SOFTWARE\\ORDEX\\TELLAN", "Version", "{version}"),
    ("TellanKey", "SOFTWARE\\ORDEX\\TELLAN", "InstallFolder", "[InstallDir]"),
    ("InstallFolderValue", "SOFTWARE\\ORDEX\\TELLAN", "Settings", "written by TELLAN"),
    ("InstallFolderValue", "SOFTWARE\\ORDEX\\Vistello2", "InstallFolder", "[ORDEXFOLDER]Vistello2"),
    ("MarvoValues", "SOFTWARE\\ORDEX\\Vistello2\\MARVO", "AppendPath", "messages"),
    ("MarvoValues", "SOFTWARE\\ORDEX\\Vistello2\\MARVO", "XMLFileName", "messages.xml"),
    ("MarvoValues", "SOFTWARE\\ORDEX\\Vistello2\\MARVO", "XMLNeutralFileName", "messages-neutral.xml"),
    ("EventSource", "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\TELLAN",
     "EventMessageFile", "#%[#tellan.exe]"),
    ("EventSource", "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\TELLAN", "TypesSupported", "#7"),
}
FILES = {"tellan.exe": "TellanExe", "tellan-msgcheck.exe": "MsgCheckExe",
         "messages/messages.xml": "MessageFiles", "messages/messages-neutral.xml": "MessageFiles"}


def table(msi, name):
    """The rows of a table as dictionaries by column name."""
    text = subprocess.run(["msiinfo", "export", msi, name], capture_output=True, text=True, check=True).stdout
    lines = text.split("\r\n") if "\r\n" in text else text.split("\n")
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def summary(msi):
    text = subprocess.run(["msiinfo", "suminfo", msi], capture_output=True, text=True, check=True).stdout
    return dict(line.split(": ", 1) for line in text.splitlines() if ": " in line)


def check(msi, version, folder):
    faults = []
    info = summary(msi)
    if info.get("Template") != "x64;1033":
        faults.append("Template %r: not a 64-bit package" % info.get("Template"))
    if info.get("Subject") != "TELLAN " + version or info.get("Author") != "ORDEX":
        faults.append("summary: %r by %r" % (info.get("Subject"), info.get("Author")))
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if epoch:
        # msiinfo prints the time as ctime() in the local time zone.
        expected = subprocess.run(["date", "-d", "@" + epoch, "+%a %b %e %H:%M:%S %Y"],
                                  capture_output=True, text=True).stdout.strip()
        for key in ("Created", "Last saved"):
            if info.get(key) != expected:
                faults.append("summary %s: %r, not SOURCE_DATE_EPOCH %r" % (key, info.get(key), expected))

    properties = {row["Property"]: row["Value"] for row in table(msi, "Property")}
    upgrade_code = "{%s}" % ET.parse(WXS).getroot()[0].get("UpgradeCode")
    for key, value in (("ProductName", "TELLAN"), ("Manufacturer", "ORDEX"), ("ProductVersion", version),
                       ("UpgradeCode", upgrade_code)):
        if properties.get(key) != value:
            faults.append("property %s is %r, not %r" % (key, properties.get(key), value))
    if info.get("Revision number (UUID)") == properties.get("ProductCode"):
        faults.append("the package code is the product code")

    upgrades = table(msi, "Upgrade")
    newer = [u for u in upgrades if u["VersionMin"] == version and u["ActionProperty"] == "WIX_DOWNGRADE_DETECTED"]
    older = [u for u in upgrades if u["VersionMax"] == version and u["ActionProperty"] == "WIX_UPGRADE_DETECTED"]
    if not newer or not older or any(u["UpgradeCode"] != upgrade_code for u in upgrades):
        faults.append("Upgrade table does not find older and newer versions: %s" % upgrades)
    launch = {row["Condition"] for row in table(msi, "LaunchCondition")}
    if "NOT WIX_DOWNGRADE_DETECTED" not in launch:
        faults.append("a newer version is not refused: LaunchCondition %s" % launch)
    sequence = {row["Action"]: int(row["Sequence"]) for row in table(msi, "InstallExecuteSequence")}
    if not sequence.get("InstallValidate", 0) < sequence.get("RemoveExistingProducts", 0) < \
            sequence.get("InstallInitialize", 0):
        faults.append("the older version is not removed before the install: %s" % sequence)

    actions = {row["Action"]: row for row in table(msi, "CustomAction")}
    into_product = actions.get("InstallIntoProductFolder", {})
    if (into_product.get("Type"), into_product.get("Source"), into_product.get("Target")) != \
            ("51", "InstallDir", "[PRODUCTFOLDER]"):
        faults.append("the install folder is not set at once to the product's: %s" % into_product)
    conditions = {row["Action"]: row["Condition"] for row in table(msi, "InstallExecuteSequence")}
    if conditions.get("InstallIntoProductFolder") != "PRODUCTFOLDER" or not \
            sequence.get("AppSearch", 0) < sequence.get("InstallIntoProductFolder", 0) < sequence.get("CostFinalize", 0):
        faults.append("the product's folder is not taken between AppSearch and CostFinalize: %s" % sequence)

    components = {row["Component"]: row for row in table(msi, "Component")}
    if set(components) != set(COMPONENTS):
        faults.append("components %s, not %s" % (sorted(components), sorted(COMPONENTS)))
    for name, (directory, bit64, condition) in COMPONENTS.items():
        row = components.get(name)
        if row is None:
            continue
        found = (row["Directory_"], bool(int(row["Attributes"]) & BIT64), row["Condition"])
        if found != (directory, bit64, condition):
            faults.append("component %s: %s, not %s" % (name, found, (directory, bit64, condition)))
    registry = {(r["Component_"], r["Key"].rstrip("\\"), r["Name"], r["Value"]) for r in table(msi, "Registry")}
    wanted = {(c, k, n, v.format(version=version)) for c, k, n, v in REGISTRY}
    for row in sorted(registry ^ wanted):
        faults.append("registry value %s %s" % ("not expected:" if row in registry else "missing:", row))

    files = {row["FileName"]: row for row in table(msi, "File")}
    names = {name.split("/")[-1]: name for name in FILES}
    if set(files) != set(names):
        faults.append("files %s, not %s" % (sorted(files), sorted(names)))
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["msiextract", "-C", work, msi], capture_output=True, check=True)
        extracted = {}
        for directory, _, found in os.walk(work):
            extracted.update({name: os.path.join(directory, name) for name in found})
        for short, name in names.items():
            row = files.get(short)
            if row and row["Component_"] != FILES[name]:
                faults.append("%s in component %s, not %s" % (short, row["Component_"], FILES[name]))
            with open(os.path.join(folder, name), "rb") as shipped:
                expected = shipped.read()
            if short not in extracted:
                faults.append("%s is not in the cabinet" % short)
                continue
            with open(extracted[short], "rb") as packed:
                if packed.read() != expected:
                    faults.append("%s differs from the zip's" % short)
    return faults


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: check_msi.py MSI VERSION ZIP_FOLDER")
    faults = check(*sys.argv[1:])
    for fault in faults:
        print("FAIL: " + fault)
    if faults:
        return 1
    print("ok: the MSI's package, components and views, upgrade rules and files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
