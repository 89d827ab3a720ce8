#!/usr/bin/python3
"""Follows README.txt of the zip as an administrator would, in the Wine
prefix of the Windows tests: the zip's files are unpacked (a stripped
install of the build) into the folder the README names, and every line of
the README that starts with "> " is run as it stands, in order, in one
command prompt (cmd.exe): copy, import, check, then the same steps again (an
administrator runs them again over an install), run, uninstall.

    readme_steps_test.py --wine WINE --build BUILD_DIR --version VERSION

Every step must end with status 0; then the run must have done what the
README says (the list deleted, the stand-in's job in vslib-jobs of the
command prompt's folder) and the uninstall must have left nothing: neither
the program, the message files, the folders nor the settings and the ORDEX
key in either registry view. So the README cannot drift from the program.

Needs WINEPREFIX (and DISPLAY for tellan.exe's hidden dialog). Exit status
77 means skipped.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "lib"))
from wine_path import windows_path  # noqa: E402

PHOTOS = os.path.join(SOURCE_DIR, "examples", "photos")
INSTALL_FOLDER = os.path.join("Program Files (x86)", "ORDEX", "Vistello2")
PRODUCT_KEY = "HKLM\\SOFTWARE\\ORDEX\\Vistello2"
ORDEX_KEY = "HKLM\\SOFTWARE\\ORDEX"
TIME_LIMIT = 120


def readme_commands(readme):
    with open(readme, "rb") as f:
        text = f.read().decode("ascii")
    if "\r\n" not in text or text.count("\n") != text.count("\r\n"):
        raise SystemExit("README.txt does not have CR LF line ends")
    return [line.strip()[2:] for line in text.split("\r\n") if line.strip().startswith("> ")]


class Prefix:
    def __init__(self, wine):
        self.wine = wine
        self.drive_c = os.path.join(os.environ["WINEPREFIX"], "drive_c")

    def run(self, *args):
        return subprocess.run([self.wine, *args], stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=TIME_LIMIT)

    def cmd(self, lines):
        """The lines in one command prompt, which stops at the first that
        fails; the number of the lines that ended with status 0, and the
        output."""
        batch = os.path.join(self.drive_c, "readme-steps.bat")
        with open(batch, "wb") as f:
            f.write(b"@echo off\r\n")
            for number, line in enumerate(lines, 1):
                f.write(line.encode("ascii") + b"\r\n")
                f.write(b'if not "%%ERRORLEVEL%%"=="0" (echo STEP %d: STATUS %%ERRORLEVEL%% & exit /b 1)\r\n'
                        % number)
                f.write(b"echo STEP %d: OK\r\n" % number)
        result = subprocess.run([self.wine, "cmd", "/c", "C:\\readme-steps.bat"], cwd=self.drive_c,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=5 * TIME_LIMIT)
        os.remove(batch)
        output = (result.stdout + result.stderr).decode("utf-8", "replace")
        passed = sum(1 for row in output.splitlines() if row.startswith("STEP ") and row.endswith(": OK"))
        return passed, output

    def key_exists(self, key, view):
        return self.run("reg", "query", key, "/reg:" + view).returncode == 0

    def remove_settings(self):
        for view in ("32", "64"):
            self.run("reg", "delete", ORDEX_KEY, "/f", "/reg:" + view)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    prefix = Prefix(args.wine)
    if prefix.run("cmd", "/c", "exit 0").returncode != 0:
        print("SKIPPED: cmd.exe does not run under %s" % args.wine)
        return 77

    unpacked = os.path.join(prefix.drive_c, "tellan-%s-win32" % args.version)
    install_folder = os.path.join(prefix.drive_c, INSTALL_FOLDER)
    photo_list = os.path.join(prefix.drive_c, "photos.txt")
    shutil.rmtree(unpacked, ignore_errors=True)
    shutil.rmtree(os.path.dirname(install_folder), ignore_errors=True)
    prefix.remove_settings()
    subprocess.run(["cmake", "--install", args.build, "--prefix", unpacked, "--strip"], check=True,
                   stdout=subprocess.DEVNULL)

    faults = []
    try:
        commands = readme_commands(os.path.join(unpacked, "README.txt"))
        if not any(c.startswith("reg import") for c in commands) or \
                not any(c.startswith("reg delete") for c in commands):
            faults.append("README.txt names no import or no removal of the settings: %s" % commands)
        # The list the product would write: full paths, CR LF, ANSI.
        with open(photo_list, "wb") as f:
            for name in ("harbour.jpg", "meadow.png"):
                f.write(windows_path(os.path.join(PHOTOS, name)).encode("ascii") + b"\r\n")
        # The steps up to the try, run twice, as over an install.
        tried = next((i for i, c in enumerate(commands) if c.startswith("start ")), len(commands))
        steps = commands[:tried] + commands
        passed, output = prefix.cmd(steps)
        for line in steps[:passed]:
            print("> %s  (status 0)" % line)
        if passed != len(steps):
            faults.append("step %d failed: %s\n%s" % (passed + 1, steps[passed], output[-3000:]))
        if os.path.exists(photo_list):
            faults.append("the photo list was not deleted by the run")
        manifests = glob.glob(os.path.join(unpacked, "vslib-jobs", "job-*", "manifest.txt"))
        if len(manifests) != 1:
            faults.append("%d jobs in vslib-jobs of the command prompt's folder, not one" % len(manifests))
        else:
            with open(manifests[0], "rb") as f:
                manifest = f.read().decode("latin-1")
            for name in ("harbour.jpg", "meadow.png"):
                if name not in manifest:
                    faults.append("the job does not list %s:\n%s" % (name, manifest))
        for left in ("tellan.exe", "VSLIB.dll", "messages"):
            if os.path.exists(os.path.join(install_folder, left)):
                faults.append("the uninstall left %s in the install folder" % left)
        if os.path.exists(os.path.dirname(install_folder)):
            faults.append("the uninstall left the folder %s" % os.path.dirname(INSTALL_FOLDER))
        for view in ("32", "64"):
            for key in (PRODUCT_KEY, ORDEX_KEY):
                if prefix.key_exists(key, view):
                    faults.append("the uninstall left %s in the %s-bit view" % (key, view))
    finally:
        prefix.remove_settings()
        shutil.rmtree(unpacked, ignore_errors=True)
        shutil.rmtree(os.path.dirname(install_folder), ignore_errors=True)
        if os.path.exists(photo_list):
            os.remove(photo_list)
    for fault in faults:
        print("FAIL: " + fault)
    if faults:
        return 1
    print("ok: README.txt's %d steps, from the copy to the uninstall, the copy run twice" % len(commands))
    return 0


if __name__ == "__main__":
    sys.exit(main())
