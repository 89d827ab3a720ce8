#!/usr/bin/python3
"""The desktop message box, seen as a user sees it.

Runs the real program with no terminal on an X server of its own (Xvfb), or
on a Wayland compositor of its own (weston, headless) with no X display at
all, with an accessibility bus, finds its dialog on the screen through
AT-SPI, reads the title, the text and the icon from the dialog, answers it
and checks the end of the run: the library's trace, the list, the exit
status, and a standard error that holds nothing when the box was shown on
the desktop. With --picture, the dialog is saved as a picture as well, with
the frame and title bar of a window manager started for it (openbox).

The program shows one style only (the error icon and OK); the cases named
probe_... show the other sets of buttons through the same MessageBoxA with
tests/desktop/BoxProbe.cpp and check the button each answer returns.

    desktop_box_test.py --program build/bin/tellan --probe build/tests/desktop/tellan_box_probe \
        --examples build/examples CASE
    desktop_box_test.py ... --picture docs/desktop-box.png incomplete_list
    desktop_box_test.py --list-cases      (the names, for ctest)

It starts its own D-Bus session. Exit status 77 means skipped.
"""
import argparse
import contextlib
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

try:
    import pyatspi
except ImportError:  # enough to list the cases; running one needs it
    pyatspi = None

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "lib"))
from built_in_messages import built_in_texts  # noqa: E402
from framed_picture import WindowManager, take_framed_picture  # noqa: E402
PHOTOS = os.path.join(SOURCE_DIR, "examples", "photos")
MESSAGES = os.path.join(SOURCE_DIR, "examples", "messages", "messages.xml")
TIME_LIMIT = 60
SKIPPED = 77

BUILT_IN = built_in_texts()
TITLE = BUILT_IN["MsgBoxTitle"]
INC_NO_SUPPORT_FILE = BUILT_IN["ErrVSTIncNoSupportFile"]
NO_SUPPORT_FILE = BUILT_IN["ErrVSTNoSupportFile"]
# The error icon as GTK names it to assistive technology, in the user's language.
ERROR_ICON = "Error"
JAPANESE_ERROR_ICON = "\u30a8\u30e9\u30fc"


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def japanese_messages():
    """The ja-JP culture of the shipped message file: title and incomplete-list text."""
    for culture in ElementTree.parse(MESSAGES).getroot().iter("Culture"):
        if culture.get("LCID") == "0411":
            return culture.findtext("MsgBoxTitle").strip(), culture.findtext("ErrVSTIncNoSupportFile").strip()
    raise Failure("no ja-JP culture in " + MESSAGES)


class Case:
    def __init__(self, list_kind="incomplete", env=None, box=None, answer="click", stderr_box=None,
                 terminal=False, hide_gtk=False, wayland=False):
        self.list_kind = list_kind    # incomplete, nothing_usable
        self.env = env or {}
        self.box = box                # (title, text, icon's accessible name) expected on the desktop
        self.answer = answer          # click, enter, escape, or a signal number
        self.stderr_box = stderr_box  # (title, text): expected on standard error instead
        self.terminal = terminal      # run on a terminal of its own
        self.hide_gtk = hide_gtk      # GTK's library hidden from the loader
        self.wayland = wayland        # on a Wayland compositor, no DISPLAY


def cases(examples_build):
    ja_title, ja_text = japanese_messages()
    localized = {"LANG": "ja_JP.UTF-8", "TELLAN_REGISTRY_FILE": os.path.join(examples_build, "vistello.reg")}
    table = {
        "incomplete_list": Case(box=(TITLE, INC_NO_SUPPORT_FILE, ERROR_ICON)),
        "nothing_usable": Case(list_kind="nothing_usable", box=(TITLE, NO_SUPPORT_FILE, ERROR_ICON), answer="enter"),
        "create_failed": Case(list_kind="create_failed", env={"VSLIB_CREATE_RESULT": "-5"},
                              box=(TITLE, BUILT_IN["ErrVSTCreateLib"].replace("%s", "-5"), ERROR_ICON), answer="escape"),
        "japanese": Case(env=localized, box=(ja_title, ja_text, JAPANESE_ERROR_ICON)),
        "display_unreachable_terminal": Case(env={"DISPLAY": ":65000"}, terminal=True,
                                             stderr_box=(TITLE, INC_NO_SUPPORT_FILE)),
        "display_unreachable": Case(env={"DISPLAY": ":65000"}, stderr_box=(TITLE, INC_NO_SUPPORT_FILE)),
        "gtk_hidden": Case(hide_gtk=True, stderr_box=(TITLE, INC_NO_SUPPORT_FILE)),
    }
    for name in ("SIGINT", "SIGTERM", "SIGHUP"):
        table["signal_" + name] = Case(box=(TITLE, INC_NO_SUPPORT_FILE, ERROR_ICON), answer=getattr(signal, name))
    table["wayland"] = Case(box=(TITLE, INC_NO_SUPPORT_FILE, ERROR_ICON), wayland=True)
    table["wayland_SIGTERM"] = Case(box=(TITLE, INC_NO_SUPPORT_FILE, ERROR_ICON), answer=signal.SIGTERM,
                                    wayland=True)
    return table


class ProbeCase:
    """A box of another style, shown by the probe: its buttons left to right, the steps that answer it
    (("click", button), ("key", xdotool key), ("signal", number), ("still_open",)) and the answer returned."""

    def __init__(self, style, buttons, steps, answer):
        self.style = style
        self.buttons = buttons
        self.steps = steps
        self.answer = answer


IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO = 1, 2, 3, 4, 5, 6, 7
MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO = 0x01, 0x02, 0x03, 0x04
MB_ICONERROR, MB_ICONQUESTION, MB_DEFBUTTON2 = 0x10, 0x20, 0x100
PROBE_TITLE, PROBE_TEXT = "Probe", "A box of another style."


def probe_cases():
    yes_no_cancel = ["Yes", "No", "Cancel"]
    return {
        "probe_yes_no_cancel_click": ProbeCase(MB_YESNOCANCEL | MB_ICONQUESTION, yes_no_cancel,
                                               [("click", "No")], IDNO),
        "probe_yes_no_cancel_escape": ProbeCase(MB_YESNOCANCEL, yes_no_cancel, [("key", "Escape")], IDCANCEL),
        "probe_yes_no_enter_default": ProbeCase(MB_YESNO | MB_DEFBUTTON2, ["Yes", "No"], [("key", "Return")], IDNO),
        # Windows keeps a box without Cancel open on Escape.
        "probe_yes_no_escape_ignored": ProbeCase(MB_YESNO, ["Yes", "No"],
                                                 [("key", "Escape"), ("still_open",), ("click", "Yes")], IDYES),
        "probe_abort_retry_ignore_mnemonic": ProbeCase(MB_ABORTRETRYIGNORE, ["Abort", "Retry", "Ignore"],
                                                       [("key", "alt+r")], IDRETRY),
        "probe_ok_cancel_sigterm": ProbeCase(MB_OKCANCEL, ["OK", "Cancel"], [("signal", signal.SIGTERM)], IDCANCEL),
    }


def terminal_prompt(probe, style):
    """The last line of a box on the terminal, as the program's own table makes it."""
    return subprocess.run([probe, "--prompt", str(style)], capture_output=True, text=True,
                          check=True).stdout.rstrip("\n")


def end_with_parent():
    """The X server ends with the test, also when ctest kills it at its time limit."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class XServer:
    """An Xvfb display of its own; -displayfd picks a free number."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=end_with_parent)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        return self

    def __exit__(self, *unused):
        self.process.terminate()
        self.process.wait()


class WaylandCompositor:
    """weston with its headless backend, on a socket of its own in the session's runtime folder."""

    def __enter__(self):
        self.socket = "tellan-wayland-%d" % os.getpid()
        runtime = os.environ["XDG_RUNTIME_DIR"]
        self.log = open(os.path.join(runtime, "weston.log"), "w+")
        env = {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=" + self.socket, "--idle-time=0", "--no-config"],
            env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT, preexec_fn=end_with_parent)
        deadline = time.monotonic() + TIME_LIMIT
        while not os.path.exists(os.path.join(runtime, self.socket)):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.log.seek(0)
                raise Failure("weston did not start:\n" + self.log.read())
            time.sleep(0.05)
        return self

    def __exit__(self, *unused):
        self.process.terminate()
        self.process.wait()
        self.log.close()


class Run:
    def __init__(self, case, program, x_display, work):
        self.case = case
        self.work = work
        self.trace = os.path.join(work, "trace.txt")
        self.list = os.path.join(work, "photos.txt")
        good1, good2 = os.path.join(PHOTOS, "harbour.jpg"), os.path.join(PHOTOS, "meadow.png")
        self.missing = os.path.join(work, "gone.jpg")
        lines = {"incomplete": [good1, self.missing, good2], "create_failed": [good1],
                 "nothing_usable": [self.missing]}[case.list_kind]
        self.good = [good1, good2]
        with open(self.list, "w") as out:
            out.write("".join(line + "\n" for line in lines))
        env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "DISPLAY": x_display,
               "TELLAN_REGISTRY_FILE": os.path.join(work, "no-settings.reg"),
               "VSLIB_TRACE": self.trace, "VSLIB_JOB_DIR": os.path.join(work, "jobs")}
        for name in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        env.update(case.env)
        if case.wayland:
            # A Wayland-only session: x_display is the compositor's socket.
            del env["DISPLAY"]
            env["WAYLAND_DISPLAY"] = x_display
        command = [program, "fcc", self.list]
        if case.hide_gtk:
            command = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                       'for lib in /usr/lib/*/libgtk-3.so.0; do mount --bind /dev/null "$lib" || exit 99; done; '
                       'exec "$@"', "hide-gtk"] + command
        self.terminal = None
        if case.terminal:
            self.terminal, slave = os.openpty()
            slave_name = os.ttyname(slave)
            os.close(slave)

            def become_terminal_session():
                os.setsid()
                fd = os.open(slave_name, os.O_RDWR)  # the first terminal a session leader opens is its own
                for target in (0, 1, 2):
                    os.dup2(fd, target)
            self.process = subprocess.Popen(command, env=env, preexec_fn=become_terminal_session)
        else:
            self.process = subprocess.Popen(command, env=env, start_new_session=True, stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def read_trace(self):
        try:
            with open(self.trace) as trace:
                return trace.read()
        except FileNotFoundError:
            return ""

    def submitted_trace(self):
        if self.case.list_kind == "create_failed":
            return "VSLibCreate(0, 0, 0, 0) = -5\n"
        head = "VSLibCreate(0, 0, 0, 0) = 0\nVSLibSetMode(2) = 0\n"
        if self.case.list_kind == "nothing_usable":
            return head + 'VSLibAddFile("%s", 1) = 1\n' % self.missing
        return head + ('VSLibAddFile("%s", 1) = 0\nVSLibAddFile("%s", 1) = 1\nVSLibAddFile("%s", 1) = 0\n'
                       % (self.good[0], self.missing, self.good[1]))

    def full_trace(self):
        started = "VSLibStart(0)\n" if self.case.list_kind == "incomplete" else ""
        return self.submitted_trace() + started + "VSLibClose()\n"

    def finish(self, prompt):
        """Waits for the end of the run and checks it; returns standard error (or the terminal)."""
        output = b""
        if self.terminal is not None:
            deadline = time.monotonic() + TIME_LIMIT
            while prompt.encode() not in output and time.monotonic() < deadline:
                try:
                    output += os.read(self.terminal, 4096)
                except OSError:
                    break
            os.write(self.terminal, b"\r")
            while True:
                try:
                    chunk = os.read(self.terminal, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                output += chunk
            status = self.process.wait(TIME_LIMIT)
            os.close(self.terminal)
        else:
            _, output = self.process.communicate(timeout=TIME_LIMIT)
            status = self.process.returncode
        output = output.decode("utf-8", "replace").replace("\r\n", "\n")
        check(status == 0, "exit status %s, output:\n%s" % (status, output))
        trace = self.read_trace()
        check(trace == self.full_trace(), "trace at the end:\n%s" % trace)
        check(not os.path.exists(self.list), "the list was not deleted")
        return output


def find_dialog(pid):
    deadline = time.monotonic() + TIME_LIMIT
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.clearCache()  # the list of applications is read anew
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    app.clearCache()
                    for window in app:
                        if window.getRoleName() in ("alert", "dialog") and window.getState().contains(pyatspi.STATE_SHOWING):
                            return window
            except Exception:  # an application that went away while listed
                pass
        time.sleep(0.1)
    seen = []
    for app in pyatspi.Registry.getDesktop(0):
        try:
            seen.append((app.name, app.get_process_id(), [(w.getRoleName(), w.getState().getStates()) for w in app]))
        except Exception as error:  # an application that went away while listed
            seen.append(str(error))
    raise Failure("no dialog of the program appeared; on the accessibility bus: %r" % seen)


def descendants(accessible, role_name):
    return pyatspi.findAllDescendants(accessible, lambda a: a.getRoleName() == role_name)


def x_property(window, name, x_display):
    output = subprocess.run(["xprop", "-display", x_display, "-id", window, "-notype", name],
                            capture_output=True, env={"LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"}).stdout
    line = output.decode("utf-8", "replace").strip()
    value = line.partition(" = ")[2]
    if value.startswith('"'):
        return value[1:-1].encode("latin-1", "backslashreplace").decode("unicode_escape").encode("latin-1").decode("utf-8")
    return value


def shown_window(pid, x_display, framed):
    """The program's one mapped window and the title the X server holds for it. Without a window manager it is
    a child of the root window; a window manager (framed) puts it inside its frame."""
    tree = subprocess.run(["xwininfo", "-display", x_display, "-root", "-tree" if framed else "-children"],
                          capture_output=True, text=True).stdout
    titles = []
    for line in tree.splitlines():
        window = line.strip().split(" ")[0]
        if window.startswith("0x") and x_property(window, "_NET_WM_PID", x_display) == str(pid):
            state = subprocess.run(["xwininfo", "-display", x_display, "-id", window], capture_output=True,
                                   text=True).stdout
            if "IsViewable" in state:
                titles.append((window, x_property(window, "_NET_WM_NAME", x_display)))
    check(len(titles) == 1, "windows of the program on the screen: %r" % titles)
    return titles[0]


def read_dialog(dialog, pid, x_display, wayland, framed):
    """Title, text, icon and buttons as the window itself reports them."""
    labels = [label.queryText().getText(0, -1) for label in descendants(dialog, "label")]
    if wayland:
        # No X server to ask, and no server-side decoration: GTK draws the
        # title bar itself, and its label is the dialog's first one, ahead
        # of the icon and the message.
        check(labels, "no label in the dialog")
        window, title = None, labels.pop(0)
    else:
        window, title = shown_window(pid, x_display, framed)
    return {"window": window, "title": title, "texts": [text for text in labels if text],
            "icons": [icon.name for icon in descendants(dialog, "icon")],
            "buttons": [button.name for button in descendants(dialog, "push button")]}


def press_key(window, x_display, key):
    # No window manager gives the dialog the focus; the test does, as a
    # user's click on it would.
    subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", key], check=True,
                   env={"DISPLAY": x_display, "PATH": "/usr/bin:/bin"}, timeout=TIME_LIMIT)


def click(dialog, name=None):
    buttons = descendants(dialog, "push button")
    chosen = [button for button in buttons if name is None or button.name == name]
    check(chosen, "no button %r among %r" % (name, [button.name for button in buttons]))
    chosen[0].queryAction().doAction(0)


def answer(run, dialog):
    how = run.case.answer
    if how == "click":
        click(dialog)
    elif how in ("enter", "escape"):
        press_key(run.window, run.x_display, {"enter": "Return", "escape": "Escape"}[how])
    else:
        run.process.send_signal(how)


def run_probe_case(case, probe):
    """Shows the box with the probe on Xvfb, answers it step by step and checks the answer it returns."""
    with XServer() as server:
        pyatspi.Registry.getDesktop(0)
        env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "DISPLAY": server.display}
        for name in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        process = subprocess.Popen([probe, str(case.style), PROBE_TITLE, PROBE_TEXT], env=env, start_new_session=True,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            dialog = find_dialog(process.pid)
            shown = read_dialog(dialog, process.pid, server.display, wayland=False, framed=False)
            check(shown["title"] == PROBE_TITLE and shown["texts"] == [PROBE_TEXT], "shown %r" % shown)
            check(shown["buttons"] == case.buttons, "buttons %r" % shown["buttons"])
            for step in case.steps:
                if step[0] == "click":
                    click(dialog, step[1])
                elif step[0] == "key":
                    press_key(shown["window"], server.display, step[1])
                elif step[0] == "signal":
                    process.send_signal(step[1])
                else:
                    time.sleep(1)
                    check(process.poll() is None, "the box closed on %r" % (case.steps,))
                    check(dialog.getState().contains(pyatspi.STATE_SHOWING), "the dialog is no longer shown")
            output, errors = process.communicate(timeout=TIME_LIMIT)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    check(process.returncode == 0, "exit status %s" % process.returncode)
    check(output.decode() == "%d\n" % case.answer, "answered %r" % output)
    check(errors == b"", "standard error:\n%s" % errors.decode("utf-8", "replace"))
    return 0


def run_case(name, case, program, probe, picture):

    if case.hide_gtk and subprocess.run(["unshare", "--mount", "true"], stderr=subprocess.DEVNULL).returncode != 0:
        print("skipped: hiding GTK needs a mount namespace of its own (root, unconfined)")
        return SKIPPED
    work = tempfile.mkdtemp(prefix="tellan-desktop-")
    try:
        with (WaylandCompositor() if case.wayland else XServer()) as server, contextlib.ExitStack() as manager:
            display = server.socket if case.wayland else server.display
            if picture:
                manager.enter_context(WindowManager(display))
            # The accessibility bus and registry are up before the program
            # starts, so that its dialog is announced to them.
            pyatspi.Registry.getDesktop(0)
            run = Run(case, program, display, work)
            if case.box is not None:
                dialog = find_dialog(run.process.pid)
                shown = read_dialog(dialog, run.process.pid, display, case.wayland, framed=bool(picture))
                run.window, run.x_display = shown["window"], display
                title, text, icon = case.box
                check(shown["title"] == title, "title %r" % shown["title"])
                check(shown["texts"] == [text], "texts %r" % shown["texts"])
                check(shown["icons"] == [icon], "icons %r" % shown["icons"])
                check(len(shown["buttons"]) == 1, "buttons %r" % shown["buttons"])
                trace = run.read_trace()
                check(trace == run.submitted_trace(), "trace while the box is open:\n%s" % trace)
                if picture:
                    take_framed_picture(shown["window"], display, picture)
                answer(run, dialog)
            output = run.finish(terminal_prompt(probe, MB_ICONERROR))
            if case.stderr_box is not None:
                title, text = case.stderr_box
                check("(X) %s\n" % title in output and text + "\n" in output, "output:\n%s" % output)
                if case.terminal:
                    check(terminal_prompt(probe, MB_ICONERROR) in output, "not the terminal box:\n%s" % output)
            elif case.terminal is False:
                # Neither the box nor the toolkit's own warnings.
                check(output == "", "standard error after a desktop box:\n%s" % output)
        print("passed:", name)
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


def in_session_of_its_own():
    """Runs this script again inside a D-Bus session with a runtime folder of
    its own: the accessibility bus puts its socket there, so tests running side
    by side never share one."""
    runtime = tempfile.mkdtemp(prefix="tellan-desktop-runtime-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, TELLAN_DESKTOP_SESSION="1")
    try:
        return subprocess.run(["dbus-run-session", "--", sys.executable] + sys.argv, env=env).returncode
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def main():
    if sys.argv[1:] == ["--list-cases"]:
        print(" ".join(list(cases("")) + list(probe_cases())))
        return 0
    if pyatspi is None:
        print("FAILED: python3-pyatspi is not installed")
        return 1
    if os.environ.get("TELLAN_DESKTOP_SESSION") != "1":
        return in_session_of_its_own()
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True, help="tellan_box_probe of the same build")
    parser.add_argument("--examples", required=True, help="the build's examples folder (vistello.reg)")
    parser.add_argument("--picture", help="save a picture of the dialog here")
    parser.add_argument("case")
    arguments = parser.parse_args()
    table = cases(os.path.abspath(arguments.examples))
    probe = os.path.abspath(arguments.probe)
    try:
        if arguments.case in probe_cases():
            result = run_probe_case(probe_cases()[arguments.case], probe)
            print("passed:", arguments.case)
            return result
        return run_case(arguments.case, table[arguments.case], os.path.abspath(arguments.program), probe,
                        arguments.picture)
    except (Failure, RuntimeError) as failure:
        print("FAILED %s: %s" % (arguments.case, failure))
        return 1


if __name__ == "__main__":
    sys.exit(main())
