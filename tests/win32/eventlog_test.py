#!/usr/bin/env python3
"""The Windows program's entries in the Application event log, as Wine shows
them: Wine keeps no event log, and its ReportEventW writes each entry's text
to its debug channel "eventlog" (an error entry as err:eventlog, a warning
as warn:eventlog). The test copy of the program that records its boxes
instead of showing them runs beside the recording library: a list that does
not exist, and a list whose second photo makes the library crash. Both runs
end with status 0 as every run does; their entries name the reason.

  eventlog_test.py --wine LOADER --program tellan_faults.exe [--skip-status N]"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wine_path import windows_path  # noqa: E402


def run(args, folder, list_lines):
    list_path = os.path.join(folder, "list.txt")
    if list_lines is not None:
        with open(list_path, "w", newline="\r\n") as f:
            f.write("".join(line + "\n" for line in list_lines))
    env = dict(os.environ)
    env.update({"WINEDEBUG": "-all,err+eventlog,warn+eventlog",
                "VSLIB_TRACE": windows_path(os.path.join(folder, "trace.txt")),
                "TELLAN_FAULT_BOXES": windows_path(os.path.join(folder, "boxes.txt"))})
    done = subprocess.run([args.wine, args.program, "fcc", windows_path(list_path)], env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    trace_path = os.path.join(folder, "trace.txt")
    trace = open(trace_path).read() if os.path.exists(trace_path) else ""
    return done.returncode, done.stderr.decode("utf-8", "replace"), trace


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--skip-status", type=int)
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory(prefix="tellan-eventlog-") as work:
        missing = os.path.join(work, "missing")
        os.mkdir(missing)
        status, stderr, _ = run(args, missing, None)
        if args.skip_status is not None and status not in (0,) and "eventlog" not in stderr:
            print("SKIPPED: the program did not run under Wine (status %d)" % status)
            return args.skip_status
        expected = ["err:eventlog:ReportEventW", "TELLAN could not read the photo list.",
                    "not found (system error 2)"]
        if status != 0 or not all(part in stderr for part in expected):
            failures.append("missing list: status %d, expected %r in:\n%s" % (status, expected,
                                                                              stderr))

        crash = os.path.join(work, "crash")
        os.mkdir(crash)
        status, stderr, trace = run(args, crash, ["C:\\photos\\a.jpg", "C:\\photos\\crash here.jpg"])
        expected = ["err:eventlog:ReportEventW", "TELLAN ended by a crash.",
                    "Crash: exception 0xC0000005 in", "VSLIB.dll", "at offset 0x"]
        if status != 0 or not all(part in stderr for part in expected):
            failures.append("crash: status %d, expected %r in:\n%s" % (status, expected, stderr))
        if not trace.rstrip().endswith("VSLibClose() = 0") or trace.count("VSLibClose()") != 1:
            failures.append("crash: the library was not closed once:\n" + trace)
        if not os.path.exists(os.path.join(crash, "list.txt")):
            failures.append("crash: the list was not kept")
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
