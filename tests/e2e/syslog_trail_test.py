#!/usr/bin/env python3
"""The diagnostic trail of the Linux program as syslog receives it: the real
program run as its caller runs it, in a mount namespace of its own whose
/dev/log is a socket this test reads (the C library's syslog writes there and
nowhere else). Checks one entry per failed run with its priority, event and
reasons, LogLevel 0 and 2 read from the settings store, and that a log that
cannot be written (no /dev/log, or something there that takes nothing)
changes nothing of the run: exit status, standard error, the library's calls
and the list stay as with a working log.

  syslog_trail_test.py --program PATH --examples DIR   (as root; else skipped)
Exits 0 when every check passes, 77 when it cannot make the namespace."""

import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile

SKIP = 77
# user facility (1 << 3) with the priority
PRI_ERR, PRI_WARNING, PRI_INFO = "<11>", "<12>", "<14>"


def make_store(folder, install_folder, log_level=None):
    lines = ["Windows Registry Editor Version 5.00", "",
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORDEX\\Vistello2]",
             '"InstallFolder"="%s"' % install_folder, "",
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORDEX\\Vistello2\\MARVO]",
             '"AppendPath"="messages"', '"XMLFileName"="messages.xml"',
             '"XMLNeutralFileName"="messages-neutral.xml"']
    if log_level is not None:
        lines.append('"LogLevel"=dword:%08x' % log_level)
    path = os.path.join(folder, "store-%s.reg" % log_level)
    with open(path, "w") as f:
        f.write("\r\n".join(lines) + "\r\n")
    return path


class Namespace:
    """Inside: /dev is a tmpfs with the usual character devices bound back."""

    def __init__(self, work):
        self.real_dev = os.path.join(work, "real-dev")
        os.mkdir(self.real_dev)
        run = ["mount", "--rbind", "/dev", self.real_dev]
        if subprocess.run(run, capture_output=True).returncode != 0:
            raise OSError("cannot bind /dev")
        subprocess.run(["mount", "-t", "tmpfs", "tmpfs", "/dev"], check=True)
        for name in ("null", "zero", "urandom", "random"):
            open("/dev/" + name, "w").close()
            subprocess.run(["mount", "--bind", os.path.join(self.real_dev, name), "/dev/" + name],
                           check=True)

    @staticmethod
    def clear_log():
        if os.path.lexists("/dev/log"):
            os.unlink("/dev/log")


class Runner:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.count = 0

    def run(self, store, list_lines, log="socket"):
        """Runs once; returns (status, stderr, trace, list kept, datagrams)."""
        self.count += 1
        folder = os.path.join(self.work, "run%d" % self.count)
        os.mkdir(folder)
        list_path = os.path.join(folder, "list.txt")
        if list_lines is not None:
            with open(list_path, "w") as f:
                f.write("".join(line + "\n" for line in list_lines))
        Namespace.clear_log()
        sock = None
        if log == "socket":
            sock = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
            sock.bind("/dev/log")
        elif log == "file":
            open("/dev/log", "w").close()
        env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "TELLAN_REGISTRY_FILE": store,
               "VSLIB_TRACE": os.path.join(folder, "trace.txt"),
               "VSLIB_JOB_DIR": os.path.join(folder, "jobs")}
        done = subprocess.run([self.args.program, "fcc", list_path], env=env, cwd=folder,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        datagrams = []
        if sock is not None:
            sock.setblocking(False)
            while True:
                try:
                    datagrams.append(sock.recv(65536).decode("utf-8", "replace"))
                except BlockingIOError:
                    break
            sock.close()
        trace = ""
        if os.path.exists(env["VSLIB_TRACE"]):
            with open(env["VSLIB_TRACE"]) as f:
                trace = f.read()
        # The list's path differs from run to run; what the user sees does not.
        stderr = done.stderr.decode("utf-8", "replace").replace(folder, "RUN")
        return (done.returncode, stderr, trace.replace(folder, "RUN"), os.path.exists(list_path),
                [d.replace(folder, "RUN") for d in datagrams])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--inner", action="store_true")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    if not args.inner:
        if os.geteuid() != 0 or shutil.which("unshare") is None:
            print("SKIPPED: needs root and unshare for a mount namespace of its own")
            return SKIP
        inner = ["unshare", "--mount", "--propagation", "private", sys.executable,
                 os.path.abspath(__file__), "--inner"] + sys.argv[1:]
        return subprocess.run(inner).returncode

    work = tempfile.mkdtemp(prefix="tellan-syslog-")
    try:
        Namespace(work)
    except (OSError, subprocess.CalledProcessError) as error:
        print("SKIPPED: no private /dev in this namespace: %s" % error)
        return SKIP
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    runner = Runner(args, work)
    examples = os.path.abspath(args.examples)
    photo = os.path.join(examples, "photos", "harbour.jpg")
    panorama = os.path.join(examples, "photos", "panorama.jpg")
    store = make_store(work, examples)
    nowhere = make_store(work, os.path.join(work, "no-such-folder"), 1)

    # A missing list, no LogLevel: one error entry, the list's reason first.
    status, _, _, _, logged = runner.run(store, None)
    check(status == 0, "missing list: status %d" % status)
    check(len(logged) == 1, "missing list: %d entries %r" % (len(logged), logged))
    if logged:
        entry = logged[0]
        check(entry.startswith(PRI_ERR), "missing list: priority of %r" % entry)
        for part in ("tellan[", "event 1002: TELLAN could not read the photo list.",
                     'Photo list "RUN/list.txt": not found (system error 2)',
                     'Photo list "RUN/list.txt" kept for the caller.'):
            check(part in entry, "missing list: %r not in %r" % (part, entry))

    # Part of the list rejected, message files where the settings send
    # nowhere: the library's entry names the rejection and the message file.
    status, _, _, _, logged = runner.run(nowhere, [photo, panorama])
    check(status == 0, "rejected: status %d" % status)
    check(len(logged) == 1 and logged[0].startswith(PRI_ERR), "rejected: %r" % logged)
    if logged:
        for part in ("event 1003: ", "1 of 2 file(s) rejected by the library (VSLibAddFile).",
                     "Message file \"%s/no-such-folder/messages/messages.xml\" not read: not found"
                     % work, "Imaging library started (VSLibStart).",
                     'Photo list "RUN/list.txt" deleted.'):
            check(part in logged[0], "rejected: %r not in %r" % (part, logged[0]))

    # LogLevel 0 logs nothing, not even a failure; 2 every run.
    _, _, _, _, logged = runner.run(make_store(work, examples, 0), None)
    check(logged == [], "LogLevel 0: %r" % logged)
    _, _, _, _, logged = runner.run(make_store(work, examples, 2), [photo])
    check(len(logged) == 1 and logged[0].startswith(PRI_INFO)
          and "event 1000: TELLAN ran without a failure." in logged[0], "LogLevel 2: %r" % logged)
    _, _, _, _, logged = runner.run(store, [photo])
    check(logged == [], "a run without failure at the default level: %r" % logged)

    # A log that cannot be written changes nothing of the run.
    for lines in (None, [photo, panorama], [panorama]):
        with_log = runner.run(store, lines)
        for log in ("none", "file"):
            without = runner.run(store, lines, log)
            check(without[:4] == with_log[:4],
                  "log %s, list %r: the run differs:\n%r\n%r" % (log, lines, without[:4],
                                                                 with_log[:4]))
    Namespace.clear_log()
    for failure in failures:
        print("FAIL: " + failure)
    print("%d runs, %d failures" % (runner.count, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
