#!/usr/bin/env python3
"""Runs the Windows program under Wine with one of its imports failing, and
checks that every run still ends as the program promises:

  * the process ends by itself, within the time-out, with status 0 (a crash
    or a box of the system's own, which waits for a user, does not);
  * VSLibClose exactly once and last when VSLibCreate was called; VSLibSetMode
    only after a created library, VSLibAddFile only after an accepted mode,
    VSLibStart at most once and only after an accepted file;
  * the list deleted only when every line reached VSLibAddFile, the library
    refused the run, or there was no list;
  * at most the boxes the case calls for, each one the program shows in an
    undisturbed run of the case, localized or with the built-in texts.

The test copy of the program imports the injector (FaultInjector.c), which
fails the N-th call of one import, counts the calls of an undisturbed run
and records the boxes instead of showing them. Every import is failed once
at every call number of an ordinary run of every case (N = 1 .. count + 1),
and always. Environment rows follow: MSXML 6 missing, no MSXML at all, a
message file that is a folder, settings of the wrong type. Exits nonzero on
any violation, printing each one.

Under emulation (a run of tools/vm32.sh's VM, seconds a run) the sweep is
sampled (--sample), in the ordinary run's case alone: each import the run
calls fails at its first call, at its last, and always; the allocators
also at each of their first ten calls, where a failure meets the C++
runtime's start-up and the crash exit. The other cases' undisturbed runs
and the environment rows stay."""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lib"))
from built_in_messages import built_in_texts  # noqa: E402
from handoff_record import problems_in_record, report  # noqa: E402
from wine_path import windows_path  # noqa: E402

TIMEOUT = 30  # seconds; a run that needs longer has hung or waits for a user
# Starts a program again when Wine ended it before it was loaded.
WINE_AGAIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine-again.sh")

FUNCTIONS = [
    "CreateFileA", "ReadFile", "GetFileSizeEx", "GetFileType", "GetFullPathNameA", "DeleteFileA",
    "TlsAlloc", "MultiByteToWideChar", "WideCharToMultiByte", "RegOpenKeyExA", "RegQueryValueExA",
    "CoInitializeEx", "CoCreateInstance", "SysAllocStringLen", "SafeArrayCreateVector",
    "SafeArrayAccessData", "LoadStringW", "LoadIconA", "DialogBoxParamA", "RegisterEventSourceW",
    "ReportEventW", "MessageBoxA",
    "MessageBoxW", "malloc", "calloc", "realloc", "_strdup",
]
ALLOCATORS = {"malloc", "calloc", "realloc", "_strdup"}
# An ordinary run allocates about a hundred times; its first allocations are
# those of the C++ runtime's start-up (thread-local storage, pthread_once),
# where a failure meets the crash exit.
SAMPLED_START_UP_CALLS = 10

# The list of an ordinary run: three photos, the library rejects the middle one.
LINES = ["C:\\photos\\a.jpg", "C:\\photos\\rejected b.jpg", "C:\\photos\\c.jpg"]

CASES = [
    {"name": "three photos, one rejected"},
    {"name": "creation fails", "env": {"VSLIB_CREATE_RESULT": "-5"}},
    {"name": "mode refused", "env": {"VSLIB_SETMODE_RESULT": "3"}},
    {"name": "no list", "list": False},
]


def record_of(trace):
    # "VSLibAddFile("p", 1) = 2" -> "AddFile(p,1)=2", as handoff_record reads it.
    record = []
    for line in trace.splitlines():
        call, _, result = line.rpartition(" = ")
        name, _, arguments = call.partition("(")
        name = name.replace("VSLib", "")
        arguments = arguments[:-1]
        if name == "AddFile":
            path, _, flag = arguments.rpartition(", ")
            arguments = path.strip('"') + "," + flag
        else:
            arguments = arguments.replace(", ", ",")
        entry = f"{name}({arguments})"
        record.append(entry if name in ("Start", "Close") else f"{entry}={result}")
    return record


def boxes_of(data):
    return [tuple(box.split(b"\x1f")) for box in data.split(b"\x1e") if box]


class Suite:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="tellan-windows-faults-")
        self.failures = []
        self.runs = 0
        self.relaunches = 0
        # The boxes undisturbed runs show, of every case (a failure may turn
        # one case into another: a list that cannot be read is no list), and
        # how many boxes each case shows.
        self.allowed_boxes = set()
        self.most_boxes = {}
        self.settings_file = os.path.join(self.work, "settings.reg")

    def wine(self, *arguments, env=None):
        return subprocess.run([self.args.wine, *arguments], stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              env=env or os.environ, timeout=120).returncode

    # The product's settings in both registry views, as the installer writes
    # them; values maps a name to its .reg data, e.g. '"m.xml"' or 'dword:1'.
    # One reg.exe start does it all: a Wine start costs seconds under
    # emulation. From the 64-bit view the 32-bit view's keys are those
    # under Wow6432Node, as on Windows.
    def import_settings(self, install=None, **values):
        install = windows_path(install or os.path.dirname(self.args.messages))
        store = {"InstallFolder": '"' + install.replace("\\", "\\\\") + '"',
                 "AppendPath": '"messages"', "XMLFileName": '"messages.xml"',
                 "XMLNeutralFileName": '"messages-neutral.xml"'}
        store.update(values)
        text = "".join(
            f"[HKEY_LOCAL_MACHINE\\SOFTWARE\\{node}ORDEX\\Vistello2]\r\n"
            f'"InstallFolder"={store["InstallFolder"]}\r\n\r\n'
            f"[HKEY_LOCAL_MACHINE\\SOFTWARE\\{node}ORDEX\\Vistello2\\MARVO]\r\n"
            + "".join(f'"{name}"={store[name]}\r\n'
                      for name in ("AppendPath", "XMLFileName", "XMLNeutralFileName"))
            + "\r\n"
            for node in self.VIEWS)
        self.import_reg(self.REMOVAL + text, "the product's settings")

    # Both views' keys of the product, deleted (an absent key is no error).
    VIEWS = ("", "Wow6432Node\\")
    REMOVAL = "".join(f"[-HKEY_LOCAL_MACHINE\\SOFTWARE\\{node}ORDEX]\r\n" for node in VIEWS) + "\r\n"

    def remove_settings(self):
        self.import_reg(self.REMOVAL, "the removal of the product's settings")

    def import_reg(self, body, what):
        with open(self.settings_file, "w", encoding="utf-8") as f:
            f.write("Windows Registry Editor Version 5.00\r\n\r\n" + body)
        if self.wine("reg", "import", windows_path(self.settings_file), "/reg:64") != 0:
            raise RuntimeError(f"reg import of {what} failed")

    # One run of the program in a folder of its own; what a caller can see.
    def run(self, case, function=None, nth=None, extra_env=None):
        folder = tempfile.mkdtemp(dir=self.work)
        list_path = os.path.join(folder, "photos.txt")
        lines = LINES
        if case.get("list", True):
            with open(list_path, "w", newline="") as f:
                f.write("".join(line + "\r\n" for line in lines))
        env = dict(os.environ)
        env.update({
            "LC_ALL": "ja_JP.UTF-8",
            "VSLIB_TRACE": windows_path(os.path.join(folder, "trace.txt")),
            "TELLAN_FAULT_COUNTS": windows_path(os.path.join(folder, "counts.txt")),
            "TELLAN_FAULT_BOXES": windows_path(os.path.join(folder, "boxes.txt")),
        })
        if function:
            env.update({"TELLAN_FAULT_FUNCTION": function, "TELLAN_FAULT_NTH": str(nth)})
        env.update(case.get("env", {}))
        env.update(extra_env or {})
        started = os.path.join(folder, "started")
        env["TELLAN_FAULT_STARTED"] = windows_path(started)
        # A start that Wine ended before the program was loaded is made again
        # by wine-again.sh (the injector makes "started" once it is loaded);
        # its notices count those starts.
        notices_path = os.path.join(folder, "wine-again.log")
        with open(notices_path, "wb") as notices:
            proc = subprocess.Popen(["bash", WINE_AGAIN, "--ran-if-file", started,
                                     self.args.wine, self.args.program, "fcc", windows_path(list_path)],
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=notices, env=env, cwd=folder, start_new_session=True)
            hung = False
            try:
                proc.wait(timeout=self.args.timeout)
            except subprocess.TimeoutExpired:
                hung = True
                os.killpg(proc.pid, 9)
                proc.wait()
        with open(notices_path, "rb") as notices:
            self.relaunches += sum(line.startswith(b"wine-again:") for line in notices)

        def read(name):
            try:
                with open(os.path.join(folder, name), "rb") as f:
                    return f.read()
            except FileNotFoundError:
                return b""
        counts = {}
        for line in read("counts.txt").decode().splitlines():
            name, _, count = line.partition(" ")
            counts[name] = int(count)
        result = {"status": proc.returncode, "hung": hung,
                  "record": record_of(read("trace.txt").decode("cp932", "replace")),
                  "boxes": boxes_of(read("boxes.txt")), "counts": counts,
                  "deleted": case.get("list", True) and not os.path.exists(list_path)}
        shutil.rmtree(folder, ignore_errors=True)
        return result

    def fail(self, label, what, result):
        boxes = [b[1][:60] for b in result["boxes"]]
        self.failures.append(f"{label}: {what} (status {result['status']}, record {result['record']}, "
                             f"boxes {boxes})")

    # What every run must show, whatever failed.
    def check(self, label, case, result, no_text_left=False):
        self.runs += 1
        if result["hung"]:
            self.fail(label, "no end within the time-out (a crash dialog or a box of the system's own?)",
                      result)
            return
        if result["status"] != 0:
            self.fail(label, "exit status not 0", result)
        most = self.most_boxes[case["name"]]
        if len(result["boxes"]) > most:
            self.fail(label, f"{len(result['boxes'])} boxes where the case calls for {most} at most", result)
        for box in result["boxes"]:
            if no_text_left and box[:2] == (b"", b""):
                continue
            if box not in self.allowed_boxes:
                self.fail(label, f"a box no undisturbed run shows: {box!r}", result)
        for problem in problems_in_record(result["record"], LINES if case.get("list", True) else [],
                                          case.get("env", {}).get("VSLIB_CREATE_RESULT", "0"),
                                          lambda line: 2 if "rejected" in line else 0,
                                          result["deleted"]):
            self.fail(label, problem, result)

    # The boxes of an undisturbed run of the case, localized and with the
    # built-in texts (the settings unreadable): under failures a run may
    # show any of them, and no more boxes than the undisturbed run.
    def learn(self, case):
        localized = self.run(case)
        built_in = self.run(case, "RegOpenKeyExA", "always")
        for label, result in (("localized", localized), ("built-in", built_in)):
            if result["status"] != 0 or result["hung"] or result["counts"] == {}:
                self.fail(f"{case['name']}: undisturbed {label} run", "did not end well", result)
        self.allowed_boxes |= set(localized["boxes"]) | set(built_in["boxes"])
        self.most_boxes[case["name"]] = len(localized["boxes"])
        return localized


def calls_to_fail(function, count, sample):
    """The call numbers at which the import is failed: every call of an
    ordinary run and the one after it, and always; sampled, the first and
    the last (and an allocator's first ten), and always."""
    if not sample:
        return [str(nth) for nth in range(1, count + 2)] + ["always"]
    if count == 0:
        return []
    numbers = {1, count}
    if function in ALLOCATORS:
        numbers |= set(range(1, min(count, SAMPLED_START_UP_CALLS) + 1))
    numbers = sorted(numbers)
    return [str(nth) for nth in numbers] + ["always"]


def every_call_failed_once(suite, case, counts, pool):
    runs = []
    for function in suite.args.only or FUNCTIONS:
        count = min(counts.get(function, 0), suite.args.max_nth)
        runs += [(function, nth, count) for nth in calls_to_fail(function, count, suite.args.sample)]
    futures = {pool.submit(suite.run, case, function, nth): (function, nth, count)
               for function, nth, count in runs}
    for future in concurrent.futures.as_completed(futures):
        function, nth, count = futures[future]
        # Where every string-table read or every conversion to the code page
        # fails, no text is left to show, not even a built-in one: the box
        # keeps its icon and button and has no words.
        no_text_left = function in ("LoadStringW", "WideCharToMultiByte") and nth == "always"
        suite.check(f"{case['name']}: {function} call {nth} of {count}", case, future.result(), no_text_left)
    summary = ", ".join(f"{f} {counts.get(f, 0)}" for f in FUNCTIONS)
    sampled = " (sampled)" if suite.args.sample else ""
    print(f"{case['name']:28} {len(runs)} runs{sampled}; calls of an ordinary run: {summary}", flush=True)


def environment_rows(suite, case):
    """The user's machine, not a failing call: the box must be the one the
    rules give for what is missing. The install folder is the suite's own,
    with the shipped message file and a neutral one whose title tells it
    apart from the built-in texts."""
    install = os.path.join(suite.work, "install")
    os.makedirs(os.path.join(install, "messages"))
    shutil.copy(os.path.join(suite.args.messages, "messages.xml"), os.path.join(install, "messages"))
    with open(os.path.join(suite.args.messages, "messages-neutral.xml"), encoding="utf-8") as f:
        title = built_in_texts()["MsgBoxTitle"]
        neutral_text = f.read().replace("<MsgBoxTitle>%s<" % title, "<MsgBoxTitle>%s neutral<" % title)
    with open(os.path.join(install, "messages", "messages-neutral.xml"), "w", encoding="utf-8") as f:
        f.write(neutral_text)
    suite.import_settings(install, XMLFileName='"missing.xml"')
    neutral = suite.run(case)["boxes"]
    suite.import_settings(install)
    localized = suite.run(case)["boxes"]
    built_in = suite.run(case, "RegOpenKeyExA", "always")["boxes"]
    if len({tuple(neutral), tuple(localized), tuple(built_in)}) != 3 or not neutral:
        suite.failures.append(f"environment: the neutral, localized and built-in boxes are not "
                              f"three different ones: {neutral!r}, {localized!r}, {built_in!r}")
    suite.allowed_boxes |= set(neutral)
    rows = [
        ("MSXML 6 missing", {}, {"WINEDLLOVERRIDES": "mscoree,mshtml=;msxml6="}, localized),
        ("no MSXML at all", {}, {"WINEDLLOVERRIDES": "mscoree,mshtml=;msxml3,msxml4,msxml6="}, built_in),
        ("message file is a folder", {"XMLFileName": '"."'}, {}, neutral),
        ("settings of the wrong type", {"XMLFileName": "dword:0000006d"}, {}, neutral),
    ]
    for name, values, env, expected in rows:
        suite.import_settings(install, **values)
        result = suite.run(case, extra_env=env)
        suite.check(f"environment: {name}", case, result)
        if result["boxes"] != expected:
            suite.fail(f"environment: {name}", f"not the expected box {expected!r}", result)
    suite.import_settings()
    print(f"{'environment rows':28} {len(rows)} runs", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--program", required=True, help="the test copy of tellan.exe")
    parser.add_argument("--messages", required=True, help="the shipped message files' folder")
    parser.add_argument("--skip-status", type=int, default=77)
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("TELLAN_JOBS", "2")))
    parser.add_argument("--max-nth", type=int, default=100000)
    parser.add_argument("--sample", action=argparse.BooleanOptionalAction,
                        default=os.environ.get("TELLAN_VM32_GUEST") == "1",
                        help="a sample of the calls, as under emulation (tools/vm32.sh's VM), where it is"
                             " the default; --no-sample sweeps every call there too"
                             " (tools/pe32-fault-sweep.sh)")
    parser.add_argument("--sample-where-i686-sweeps", metavar="WINE32", default=None,
                        help="the x64 twin's option: sample where the i686 build's suite sweeps every"
                             " call, that is where WINE32 runs 32-bit programs here and TELLAN_VM32 is"
                             " not vm; elsewhere (its suite sampled in the VM) sweep every call here")
    parser.add_argument("--timeout", type=float, default=TIMEOUT,
                        help="seconds a run may take before it counts as hung (a slower emulation, a busy"
                             " machine)")
    parser.add_argument("--only", type=lambda text: text.split(","), default=None,
                        help="comma-separated imports to fail, for runs by hand")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    args.messages = os.path.abspath(args.messages)

    def wine_runs(wine):
        return subprocess.run(["sh", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                  "wine-runs.sh"), wine],
                              capture_output=True, text=True)
    # The whole sweep runs once per machine: in the i686 build where 32-bit
    # programs run here, else in its x64 twin (the VM's i686 suite samples).
    if args.sample_where_i686_sweeps:
        args.sample = (os.environ.get("TELLAN_VM32") != "vm" and
                       wine_runs(args.sample_where_i686_sweeps).returncode == 0)
    runs_here = wine_runs(args.wine)
    if runs_here.returncode != 0:
        print("SKIPPED:", runs_here.stdout.strip())
        return args.skip_status
    suite = Suite(args)
    started = time.monotonic()
    try:
        suite.import_settings()
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            counts = [suite.learn(case)["counts"] for case in CASES]
            for case, case_counts in zip(CASES, counts):
                if not args.sample or case is CASES[0]:
                    every_call_failed_once(suite, case, case_counts, pool)
        environment_rows(suite, CASES[0])
    finally:
        suite.remove_settings()
        shutil.rmtree(suite.work, ignore_errors=True)
    if suite.relaunches:
        print(f"{suite.relaunches} launches started again: Wine ended before the program was loaded")
    return report(suite.failures, suite.runs, started)


if __name__ == "__main__":
    sys.exit(main())
