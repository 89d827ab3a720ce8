#!/usr/bin/python3
"""The shipping program's message box under Wine, seen on the X display the
Windows tests run on: the box appears with its title, Enter dismisses it, and
the run ends as it should (status 0, the library started and closed, the
list deleted). With --picture, the box is saved as a picture as well, with
the frame and title bar of a window manager started for it (openbox).

    windows_box_test.py --wine wine --program build-win32/bin/tellan.exe
    windows_box_test.py ... --picture docs/windows-box.png

Needs DISPLAY and WINEPREFIX (the Windows tests' own). Exit status 77 means
skipped.
"""
import argparse
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "lib"))
from built_in_messages import built_in_texts  # noqa: E402
from framed_picture import WindowManager, take_framed_picture  # noqa: E402
from wine_path import windows_path  # noqa: E402
PHOTOS = os.path.join(SOURCE_DIR, "examples", "photos")
TITLE = built_in_texts()["MsgBoxTitle"]
TIME_LIMIT = 60
SKIPPED = 77


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def x_tool(*command):
    return subprocess.run(command, capture_output=True, text=True, timeout=TIME_LIMIT).stdout


def find_box():
    """The X window of the message box, once it is mapped."""
    deadline = time.monotonic() + TIME_LIMIT
    while time.monotonic() < deadline:
        windows = x_tool("xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITLE.replace("(", "\\(")
                         .replace(")", "\\)")).split()
        if windows:
            check(len(windows) == 1, "more than one window titled %r: %s" % (TITLE, windows))
            return windows[0]
        time.sleep(0.1)
    raise Failure("no window titled %r appeared" % TITLE)


def run(wine, program, picture):
    work = tempfile.mkdtemp(prefix="tellan-windows-box-")
    try:
        listed = os.path.join(work, "photos.txt")
        missing = os.path.join(work, "gone.jpg")
        with open(listed, "w") as out:
            for path in (os.path.join(PHOTOS, "harbour.jpg"), missing, os.path.join(PHOTOS, "meadow.png")):
                out.write(windows_path(path) + "\r\n")
        trace = os.path.join(work, "trace.txt")
        env = dict(os.environ, VSLIB_TRACE=windows_path(trace), VSLIB_JOB_DIR=windows_path(os.path.join(work, "jobs")))
        process = subprocess.Popen([wine, program, "fcc", windows_path(listed)], env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            box = find_box()
            with open(trace) as f:
                check("VSLibStart" not in f.read(), "the library started while the box was open")
            if picture:
                take_framed_picture(box, os.environ["DISPLAY"], picture)
            # No window manager gives the box the focus; the test does, as a
            # user's click on it would.
            subprocess.run(["xdotool", "windowfocus", "--sync", box, "key", "Return"], check=True, timeout=TIME_LIMIT)
            _, errors = process.communicate(timeout=TIME_LIMIT)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        check(process.returncode == 0, "exit status %s: %s" % (process.returncode, errors.decode(errors="replace")))
        with open(trace) as f:
            lines = f.read().splitlines()
        check(lines[-2:] == ["VSLibStart(0)", "VSLibClose()"], "trace at the end: %s" % lines)
        check(not os.path.exists(listed), "the list was not deleted")
    finally:
        shutil.rmtree(work, ignore_errors=True)


# The tests' prefix leaves no window to a window manager (none runs there);
# the picture's window manager frames the program's windows only when they
# are left to it, so for the picture they are, in tellan.exe's own settings.
APP_X11_KEY = "HKCU\\Software\\Wine\\AppDefaults\\tellan.exe\\X11 Driver"


@contextlib.contextmanager
def windows_left_to_the_window_manager(wine):
    def reg(*arguments):
        subprocess.run([wine, "reg", *arguments], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=TIME_LIMIT)
    reg("add", APP_X11_KEY, "/v", "Managed", "/d", "Y", "/f")
    try:
        yield
    finally:
        reg("delete", APP_X11_KEY, "/f")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--wine", required=True, help="the loader the program runs with")
    parser.add_argument("--program", required=True)
    parser.add_argument("--picture", help="save a picture of the box here")
    arguments = parser.parse_args()
    if subprocess.run(["sh", os.path.join(os.path.dirname(os.path.abspath(__file__)), "wine-runs.sh"),
                       arguments.wine], stdout=subprocess.DEVNULL).returncode != 0:
        print("skipped: %s cannot run here" % arguments.wine)
        return SKIPPED
    try:
        with contextlib.ExitStack() as picture_setting:
            if arguments.picture:
                picture_setting.enter_context(windows_left_to_the_window_manager(arguments.wine))
                picture_setting.enter_context(WindowManager(os.environ["DISPLAY"]))
            run(arguments.wine, windows_path(os.path.abspath(arguments.program)),
                os.path.abspath(arguments.picture) if arguments.picture else None)
    except (Failure, RuntimeError) as failure:
        print("FAILED: %s" % failure)
        return 1
    print("passed: the box appeared" + (", picture in " + arguments.picture if arguments.picture else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
