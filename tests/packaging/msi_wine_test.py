#!/usr/bin/python3
"""The MSI as an administrator deploys it, under Wine's msiexec in
$WINEPREFIX (a 64-bit prefix that runs 32-bit programs):
    msi_wine_test.py FOLDER
FOLDER holds tellan-<version>.msi, tellan-older.msi (the same files as a
lower version), the zip's message files (for the product's own) and the
stand-in VSLIB.dll, which is not installed: the installed programs find it
through WINEPATH.

1. the older version, then the newer one over it (a major upgrade): one
   Add/Remove Programs entry, the newer's; the files in the 32-bit Program
   Files, InstallFolder in the 32-bit view, the MARVO values in the 64-bit
   view (and neither in the other), the event source; the installed
   tellan.exe runs, the installed checker finds the settings and the files;
2. the older version again: refused, the newer stays;
3. the uninstall leaves nothing: no file, folder, key or entry;
4. over the product's own settings and folder: TELLAN's programs go into the
   product's folder, the product's values stay as they were, and the
   uninstall leaves the product's folder and values exactly as it found them.
Prints ok/FAIL lines; exit status 1 on a failure.
"""
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wine_path import windows_path  # noqa: E402

WINE64 = "/usr/lib/wine/wine64"
WINE32 = "/usr/lib/wine/wine"
TIME_LIMIT = 120
PRODUCT_KEY = "HKLM\\SOFTWARE\\ORDEX\\Vistello2"
TELLAN_KEY = "HKLM\\SOFTWARE\\ORDEX\\TELLAN"
EVENT_SOURCE = "HKLM\\SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\TELLAN"
UNINSTALL = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
DEFAULT_FOLDER = "C:\\Program Files (x86)\\ORDEX\\Vistello2"

failures = []


def report(ok, what):
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)
    return ok


def unix_path(windows):
    """Where a C: path of the prefix is on this machine."""
    drive, rest = windows.split(":", 1)
    assert drive.upper() == "C"
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", *[p for p in rest.split("\\") if p])


def run(*command, env=None):
    started = time.monotonic()
    result = subprocess.run(command, capture_output=True, text=True, errors="replace", timeout=TIME_LIMIT,
                            env=env)
    if time.monotonic() - started > 5:
        print("(%.0f s: %s)" % (time.monotonic() - started, " ".join(command[1:4])))
    return result.returncode, result.stdout


def values(key, view):
    """The values of a key in the registry view (32 or 64) as {name: data},
    or None where the key is not there."""
    status, output = run(WINE64, "reg", "query", key, "/reg:%d" % view)
    if status != 0:
        return None
    found = {}
    for line in output.splitlines():
        parts = line.strip().split("    ")
        if len(parts) == 3 and parts[1].startswith("REG_"):
            found[parts[0]] = parts[2]
    return found


def tree(key, view):
    """A key with its subkeys, as reg prints it."""
    return run(WINE64, "reg", "query", key, "/s", "/reg:%d" % view)[1]


def msiexec(action, msi, log):
    status, _ = run(WINE64, "msiexec", action, windows_path(msi), "/qn", "/l*v", windows_path(log))
    return status


def property_of(msi, name):
    output = subprocess.run(["msiinfo", "export", msi, "Property"], capture_output=True, text=True,
                            check=True).stdout
    for line in output.splitlines():
        if line.startswith(name + "\t"):
            return line.split("\t", 1)[1].rstrip("\r")
    raise SystemExit("%s has no property %s" % (msi, name))


def files_below(folder):
    if not os.path.isdir(folder):
        return None
    return sorted(os.path.relpath(os.path.join(d, n), folder) for d, _, names in os.walk(folder) for n in names)


def installed_programs_run(folder, vslib_folder, messages):
    """tellan.exe starts (it would not without VSLIB.dll) and ends at once
    without its parameters; the checker reads the settings as tellan.exe
    does and finds the message file."""
    env = dict(os.environ, WINEPATH=windows_path(vslib_folder))
    status, output = run(WINE32, folder + "\\tellan.exe", env=env)
    report(status == 0, "the installed tellan.exe runs (status %d) %s" % (status, output.strip()))
    status, output = run(WINE32, folder + "\\tellan-msgcheck.exe", "--locale", "de-DE", "--json", env=env)
    try:
        text = json.dumps(json.loads(output))
    except ValueError:
        text = output
    report(status == 0 and json.dumps(messages)[1:-1].lower() in text.lower(),
           "the installed checker finds %s through the settings (status %d): %s" % (messages, status, text[:300]))


def nothing_left(product_codes, what):
    left = [key for key in (PRODUCT_KEY, TELLAN_KEY, "HKLM\\SOFTWARE\\ORDEX") for view in (32, 64)
            if values(key, view) is not None]
    left += [EVENT_SOURCE] if values(EVENT_SOURCE, 64) is not None else []
    left += [UNINSTALL + code for code in product_codes if values(UNINSTALL + code, 64) is not None]
    ordex = unix_path("C:\\Program Files (x86)\\ORDEX")
    left += [ordex] if os.path.exists(ordex) else []
    report(not left, "%s: nothing left%s" % (what, (": " + ", ".join(left)) if left else ""))


def default_install(folder, newer, older, logs):
    version, old_version = property_of(newer, "ProductVersion"), property_of(older, "ProductVersion")
    new_code, old_code = property_of(newer, "ProductCode"), property_of(older, "ProductCode")
    report(new_code != old_code, "each version has a product code of its own")
    nothing_left([new_code, old_code], "before the install")

    status = msiexec("/i", older, os.path.join(logs, "install-older.log"))
    report(status == 0 and (values(TELLAN_KEY, 32) or {}).get("Version") == old_version,
           "msiexec /i %s /qn: status %d" % (os.path.basename(older), status))
    status = msiexec("/i", newer, os.path.join(logs, "upgrade.log"))
    report(status == 0, "the newer version installed over the older one: status %d" % status)
    entry = values(UNINSTALL + new_code, 64) or {}
    report(values(UNINSTALL + old_code, 64) is None and entry.get("DisplayName") == "TELLAN" and
           entry.get("Publisher") == "ORDEX" and entry.get("DisplayVersion") == version,
           "one Add/Remove Programs entry, the newer's: %s" % entry)

    installed = unix_path(DEFAULT_FOLDER)
    expected = ["messages/messages-neutral.xml", "messages/messages.xml", "tellan-msgcheck.exe", "tellan.exe"]
    report(files_below(installed) == expected, "files in %s: %s" % (DEFAULT_FOLDER, files_below(installed)))
    views = {
        (PRODUCT_KEY, 32): {"InstallFolder": DEFAULT_FOLDER},
        (PRODUCT_KEY + "\\MARVO", 64): {"AppendPath": "messages", "XMLFileName": "messages.xml",
                                        "XMLNeutralFileName": "messages-neutral.xml"},
        (PRODUCT_KEY + "\\MARVO", 32): None,
        (EVENT_SOURCE, 64): {"EventMessageFile": DEFAULT_FOLDER + "\\tellan.exe", "TypesSupported": "0x7"},
    }
    for (key, view), wanted in views.items():
        found = values(key, view)
        report(found == wanted, "%s in the %d-bit view: %s" % (key, view, found))
    found = values(PRODUCT_KEY, 64)
    report(not found or "InstallFolder" not in found, "no InstallFolder in the 64-bit view: %s" % found)
    installed_programs_run(DEFAULT_FOLDER, folder, DEFAULT_FOLDER + "\\messages\\messages.xml")

    status = msiexec("/i", older, os.path.join(logs, "downgrade.log"))
    report(status != 0 and (values(TELLAN_KEY, 32) or {}).get("Version") == version and
           files_below(installed) == expected and values(UNINSTALL + new_code, 64) is not None,
           "the older version refused over the newer one (status %d), the newer stays" % status)

    status = msiexec("/x", newer, os.path.join(logs, "uninstall.log"))
    report(status == 0, "msiexec /x: status %d" % status)
    nothing_left([new_code, old_code], "after the uninstall")


def over_the_product(folder, newer, logs):
    """The product installed in a folder of its own, with values and files
    that are its own; TELLAN installed and removed again."""
    product = "C:\\Vistello"
    product_files = ["lang/product-neutral.xml", "lang/product.xml", "vistello.exe"]
    for name in product_files:
        path = os.path.join(unix_path(product), name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        content = b"the product's program\n"
        if name.endswith(".xml"):
            with open(os.path.join(folder, name[5:].replace("product", "messages")), "rb") as source:
                content = source.read()
        with open(path, "wb") as target:
            target.write(content)
    writes = [(PRODUCT_KEY, "InstallFolder", product, 32), (PRODUCT_KEY, "Edition", "Studio", 32),
              (PRODUCT_KEY + "\\MARVO", "AppendPath", "lang", 64),
              (PRODUCT_KEY + "\\MARVO", "XMLFileName", "product.xml", 64),
              (PRODUCT_KEY + "\\MARVO", "XMLNeutralFileName", "product-neutral.xml", 64)]
    for key, name, data, view in writes:
        run(WINE64, "reg", "add", key, "/v", name, "/d", data, "/f", "/reg:%d" % view)
    before = {view: tree(PRODUCT_KEY, view) for view in (32, 64)}
    report("Studio" in before[32] and "product.xml" in before[64], "the product's values written")

    code = property_of(newer, "ProductCode")
    status = msiexec("/i", newer, os.path.join(logs, "install-over-product.log"))
    report(status == 0, "installed over the product: status %d" % status)
    report(files_below(unix_path(product)) == sorted(product_files + ["tellan-msgcheck.exe", "tellan.exe"]),
           "the programs in the product's folder, its files kept: %s" % files_below(unix_path(product)))
    report(not os.path.exists(unix_path(DEFAULT_FOLDER)), "nothing in %s" % DEFAULT_FOLDER)
    same = {view: tree(PRODUCT_KEY, view) == before[view] for view in (32, 64)}
    report(all(same.values()), "the product's values unchanged in both views: %s" % same)
    source = values(EVENT_SOURCE, 64) or {}
    report(source.get("EventMessageFile") == product + "\\tellan.exe",
           "the event source names the product folder's tellan.exe: %s" % source)
    installed_programs_run(product, folder, product + "\\lang\\product.xml")

    status = msiexec("/x", newer, os.path.join(logs, "uninstall-over-product.log"))
    report(status == 0, "uninstalled from the product's folder: status %d" % status)
    report(files_below(unix_path(product)) == product_files,
           "the product's folder as it was: %s" % files_below(unix_path(product)))
    same = {view: tree(PRODUCT_KEY, view) == before[view] for view in (32, 64)}
    report(all(same.values()), "the product's values as they were in both views: %s" % same)
    left = [key for key in (TELLAN_KEY, EVENT_SOURCE, UNINSTALL + code) if values(key, 32 if key == TELLAN_KEY
                                                                                   else 64) is not None]
    report(not left, "nothing of TELLAN's left: %s" % left)
    # The prefix may serve further runs (the PE32 lane's).
    for view in (32, 64):
        run(WINE64, "reg", "delete", "HKLM\\SOFTWARE\\ORDEX", "/f", "/reg:%d" % view)
    shutil.rmtree(unix_path(product), ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: msi_wine_test.py FOLDER")
    folder = os.path.abspath(sys.argv[1])
    names = os.listdir(folder)
    newer = [os.path.join(folder, n) for n in names if n.endswith(".msi") and n != "tellan-older.msi"]
    older = os.path.join(folder, "tellan-older.msi")
    if len(newer) != 1 or not os.path.isfile(older) or not os.path.isfile(os.path.join(folder, "VSLIB.dll")):
        sys.exit("%s lacks the MSI, tellan-older.msi or VSLIB.dll: %s" % (folder, names))
    logs = os.path.join(folder, "logs")
    os.makedirs(logs, exist_ok=True)
    # The prefix may come from other runs (the PE32 lane's tests) that left
    # the product's settings in it: the first install is onto a machine
    # without the product.
    for view in (32, 64):
        run(WINE64, "reg", "delete", "HKLM\\SOFTWARE\\ORDEX", "/f", "/reg:%d" % view)
    default_install(folder, newer[0], older, logs)
    over_the_product(folder, newer[0], logs)
    if failures:
        print("%d MSI check(s) failed; msiexec's logs are in %s" % (len(failures), logs))
        return 1
    print("the MSI installs, upgrades, refuses a downgrade and uninstalls cleanly under Wine's msiexec")
    return 0


if __name__ == "__main__":
    sys.exit(main())
