#!/usr/bin/env python3
"""Runs the real program under failures injected into the C library (libfiu)
and checks that every run still ends as the program promises:

  * the process exits by itself with status 0 (no signal, no loader abort),
    within the time-out;
  * VSLibClose is called exactly once when VSLibCreate was called, last, and
    nothing is called without VSLibCreate; VSLibSetMode only after a created
    library, VSLibAddFile only after the mode was set, in list order, each
    line once; VSLibStart at most once, only after an accepted file;
  * the list is deleted only when every line reached VSLibAddFile, or the
    library refused the run (creation failed, mode refused), or there was no
    list;
  * standard error carries nothing but whole message boxes.

The library's calls are recorded by a do-nothing library that writes with raw
system calls to an inherited descriptor, so the failures cannot touch the
record. Modes: the N-th call of one failure point fails, for N = 1, 2, ...
until every call of an ordinary run has failed once; a failure point that
always fails; failures at random at a few rates. The shipped stand-in library
runs under the random failures too (there only the exit and standard error
can be judged). Exits nonzero on any violation, printing each one."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from handoff_record import problems_in_record, report  # noqa: E402

TIMEOUT = 20  # seconds; a run that needs longer has hung

# Every call that an ordinary run makes and that libfiu can fail.
NTH_POINTS = [
    "libc/mm/malloc", "libc/mm/calloc", "libc/mm/realloc", "libc/str/strdup",
    "posix/mm/mmap", "posix/io/oc/open", "posix/io/oc/close", "posix/io/rw/read",
    "posix/io/rw/write", "posix/io/dir/unlink", "posix/stdio/oc/fopen",
    "posix/stdio/rw/fread", "posix/stdio/oc/fclose", "posix/proc/sigaction",
]
ALWAYS_POINTS = ["libc/mm/*", "posix/io/oc/open", "posix/io/rw/read", "posix/io/rw/write",
                 "posix/io/dir/unlink", "posix/mm/mmap", "posix/stdio/*", "posix/proc/*"]
RANDOM_GROUPS = ["libc/mm/*", "posix/io/*", "posix/mm/*", "posix/stdio/*", "*"]
RANDOM_RATES = [0.02, 0.1, 0.5]

LIST_LINES = ["a.jpg", "photos/reject me.jpg", "c.png"]


class Suite:
    def __init__(self, args):
        for name in ("program", "recording_library", "policy", "examples"):
            setattr(args, name, os.path.abspath(getattr(args, name)))
        self.args = args
        self.work = tempfile.mkdtemp(prefix="tellan-faults-")
        self.failures = []
        self.runs = 0
        # The program beside the recording library: its RUNPATH is $ORIGIN.
        self.recording_dir = os.path.join(self.work, "recording")
        os.mkdir(self.recording_dir)
        for source in (args.program, os.path.join(os.path.dirname(args.program), "tellan-xml.so"),
                       args.recording_library):
            shutil.copy2(source, self.recording_dir)
        self.recording_program = os.path.join(self.recording_dir, os.path.basename(args.program))
        self.registry = os.path.join(self.work, "vistello.reg")
        shutil.copy(os.path.join(args.examples, "vistello.reg"), self.registry)
        self.allowed_boxes = set()

    def write_list(self, folder, list_lines):
        list_path = os.path.join(folder, "list.txt")
        if list_lines is not None:
            with open(list_path, "w") as f:
                f.write("".join(line + "\n" for line in list_lines))
        return list_path

    # Starts the program on a list; finish() waits for it and collects what
    # the checks need.
    def start(self, case, preload_env, folder, list_path, program=None, extra_env=None):
        self.runs += 1
        record_r, record_w = os.pipe()
        count_r, count_w = os.pipe()
        env = {
            "PATH": "/usr/bin:/bin",
            "LANG": "de_DE.UTF-8",
            "TELLAN_REGISTRY_FILE": self.registry if case.get("localized", True) else folder + "/none.reg",
            "TELLAN_FAULT_RECORD_FD": str(record_w),
            "TELLAN_FAULT_COUNT_FD": str(count_w),
            "VSLIB_JOB_DIR": folder + "/jobs",
            "ASAN_OPTIONS": "verify_asan_link_order=0:detect_leaks=0",
        }
        env.update(case.get("env", {}))
        env.update(extra_env or {})
        env.update(preload_env)
        proc = subprocess.Popen([program or self.recording_program, "fcc", list_path],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, env=env, cwd=folder,
                                pass_fds=(record_w, count_w), start_new_session=True)
        os.close(record_w)
        os.close(count_w)
        return proc, record_r, count_r

    def finish(self, started, list_path, list_lines):
        proc, record_r, count_r = started
        hung = False
        try:
            _, err = proc.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            proc.kill()
            _, err = proc.communicate()
            hung = True
        with os.fdopen(record_r, "rb") as f:
            record = f.read().decode("latin-1").splitlines()
        with os.fdopen(count_r, "rb") as f:
            count = f.read().decode()
        return {
            "status": proc.returncode, "hung": hung, "stderr": err, "record": record,
            "deleted": list_lines is not None and not os.path.exists(list_path),
            "calls": int(count) if count.isdigit() else None,
        }

    # One run of the program in a folder of its own.
    def run(self, case, preload_env, program=None, list_lines=LIST_LINES, extra_env=None):
        folder = tempfile.mkdtemp(dir=self.work)
        list_path = self.write_list(folder, list_lines)
        result = self.finish(self.start(case, preload_env, folder, list_path, program, extra_env),
                             list_path, list_lines)
        shutil.rmtree(folder, ignore_errors=True)
        return result

    def fail(self, label, what, result):
        self.failures.append(f"{label}: {what} (status {result['status']}, record {result['record']}, "
                             f"stderr {result['stderr'][:300]!r})")

    # What every run must show, whatever failed.
    def check(self, label, case, result, recorded=True):
        if result["hung"]:
            self.fail(label, "no end within the time-out", result)
            return
        if result["status"] != 0:
            self.fail(label, "exit status not 0 by a normal exit", result)
        rest = result["stderr"]
        for box in sorted(self.allowed_boxes, key=len, reverse=True):
            rest = rest.replace(box, b"")
        # A write that failed midway leaves the start of a box.
        if rest and not any(box.startswith(rest) for box in self.allowed_boxes):
            self.fail(label, f"standard error carries more than boxes: {rest[:200]!r}", result)
        if recorded:
            self.check_calls(label, case, result)

    def check_calls(self, label, case, result):
        for p in problems_in_record(result["record"], case.get("lines", LIST_LINES),
                                    case.get("env", {}).get("TELLAN_FAULT_CREATE", "0"),
                                    lambda line: 1 if "reject" in line else 0, result["deleted"]):
            self.fail(label, p, result)

    def fiu_env(self, enable):
        return {"LD_PRELOAD": "/usr/lib/fiu/fiu_run_preload.so /usr/lib/fiu/fiu_posix_preload.so",
                "FIU_ENABLE": enable, "FIU_CTRL_FIFO": ""}

    def nth_env(self, point, nth):
        return {"LD_PRELOAD": f"/usr/lib/fiu/fiu_posix_preload.so {self.args.policy}",
                "TELLAN_FAULT_POINT": point, "TELLAN_FAULT_NTH": str(nth)}

    def learn_boxes(self, cases):
        # The boxes an undisturbed run shows, localized and built in: under
        # failures a run may show any of them, and nothing else.
        for case in cases:
            for localized in (True, False):
                c = dict(case, localized=localized)
                result = self.run(c, {}, list_lines=c.get("lines", LIST_LINES) if c.get("list", True) else None)
                if result["status"] != 0 or result["hung"]:
                    self.fail("baseline " + case["name"], "undisturbed run failed", result)
                if result["stderr"]:
                    self.allowed_boxes.add(result["stderr"])
                    # Where the user's locale could not be taken up, texts
                    # are converted for the C locale: "?" for what it lacks.
                    ascii_only = "".join(c if ord(c) < 128 else "?"
                                         for c in result["stderr"].decode("utf-8"))
                    self.allowed_boxes.add(ascii_only.encode())

    def run_case(self, label, case, preload, program=None, recorded=True):
        result = self.run(case, preload, program=program,
                          list_lines=case.get("lines", LIST_LINES) if case.get("list", True) else None)
        self.check(label, case, result, recorded)
        return result


CASES = [
    {"name": "three lines, one rejected"},
    {"name": "creation fails", "env": {"TELLAN_FAULT_CREATE": "-5"}},
    {"name": "mode refused", "env": {"TELLAN_FAULT_SETMODE": "3"}},
    {"name": "no list", "list": False},
]


def every_call_failed_once(suite, case, points, program=None, recorded=True):
    for point in points:
        count = suite.run(case, suite.nth_env(point, 0), program=program,
                          list_lines=case.get("lines", LIST_LINES) if case.get("list", True) else None)["calls"]
        if count is None:
            suite.failures.append(f"{case['name']}: {point}: the undisturbed run reported no count")
            continue
        count = min(count, suite.args.max_nth)
        # One run past the last call: it meets no failure at all.
        for nth in range(1, count + 2):
            suite.run_case(f"{case['name']}: {point} call {nth} of {count}", case,
                           suite.nth_env(point, nth), program=program, recorded=recorded)
        print(f"{case['name']:28} {point:24} {count:5} calls, each failed once", flush=True)


def always_and_at_random(suite, case, program=None, recorded=True):
    for point in ALWAYS_POINTS:
        suite.run_case(f"{case['name']}: {point} always", case, suite.fiu_env(f"enable name={point}"),
                       program=program, recorded=recorded)
    for group in RANDOM_GROUPS:
        for rate in RANDOM_RATES:
            for i in range(suite.args.random_runs):
                suite.run_case(f"{case['name']}: {group} at {rate} #{i}", case,
                               suite.fiu_env(f"enable_random name={group},probability={rate}"),
                               program=program, recorded=recorded)
    print(f"{case['name']:28} always failing, and at random", flush=True)


def two_runs_at_once(suite, rounds):
    # The same list given to two runs started at the same moment: between
    # them every line reaches a library exactly once.
    lines = [f"photo-{i:04}.jpg" for i in range(200)]
    case = {"name": "two runs at once", "lines": lines, "env": {"TELLAN_FAULT_SLOW_START": "200"}}
    for i in range(rounds):
        folder = tempfile.mkdtemp(dir=suite.work)
        list_path = suite.write_list(folder, lines)
        first = suite.start(case, {}, folder, list_path)
        second = suite.start(case, {}, folder, list_path)
        results = [suite.finish(first, list_path, lines), suite.finish(second, list_path, lines)]
        handed = sorted(r for result in results for r in result["record"] if r.startswith("AddFile("))
        expected = sorted(f"AddFile({line},1)=0" for line in lines)
        for n, result in enumerate(results):
            suite.check(f"two runs at once #{i}, run {n}", dict(case, lines=lines), result, recorded=False)
        if handed != expected:
            suite.failures.append(f"two runs at once #{i}: {len(handed)} lines handed over in all, "
                                  f"{len(set(handed))} of them different, for a list of {len(lines)}")
        if os.path.exists(list_path):
            suite.failures.append(f"two runs at once #{i}: the list handed over was not deleted")
        shutil.rmtree(folder, ignore_errors=True)
    print(f"{'two runs at once':28} {rounds} rounds", flush=True)


def many_attributes(suite, examples_source):
    # A message file with 100,000 attributes on one element (1 MB, within the
    # size cap): a parser that checks each attribute against the others takes
    # minutes over it. It must read as an unreadable file does, at once: the
    # box of the neutral message file, as when the message file is missing.
    install = os.path.join(suite.work, "install")
    os.makedirs(os.path.join(install, "messages"))
    shutil.copy(os.path.join(examples_source, "messages", "messages-neutral.xml"),
                os.path.join(install, "messages"))
    registry = os.path.join(suite.work, "many-attributes.reg")
    with open(registry, "w") as f:
        f.write("Windows Registry Editor Version 5.00\n\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORDEX\\Vistello2]\n"
                f'"InstallFolder"="{install}"\n\n'
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORDEX\\Vistello2\\MARVO]\n"
                '"AppendPath"="messages"\n"XMLFileName"="messages.xml"\n'
                '"XMLNeutralFileName"="messages-neutral.xml"\n')
    case = {"name": "message file with 100,000 attributes", "env": {"TELLAN_REGISTRY_FILE": registry}}
    missing = suite.run(case, {})
    attributes = " ".join(f'a{i}="v"' for i in range(100000))
    with open(os.path.join(install, "messages", "messages.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<Messages><Culture LCID="0407" {attributes}><MsgBoxTitle>Titel</MsgBoxTitle>'
                "</Culture></Messages>\n")
    started = time.monotonic()
    result = suite.run(case, {})
    elapsed = time.monotonic() - started
    suite.check(case["name"], case, result)
    if not missing["stderr"] or result["stderr"] != missing["stderr"]:
        suite.fail(case["name"], "not the box of the neutral message file", result)
    print(f"{case['name']:28} box after {elapsed:.2f} s", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--recording-library", required=True)
    parser.add_argument("--policy", required=True)
    parser.add_argument("--examples", required=True, help="build folder of the example settings")
    parser.add_argument("--photos", required=True, help="the example photos")
    parser.add_argument("--messages", required=True, help="the shipped message files' folder")
    parser.add_argument("--random-runs", type=int, default=6)
    parser.add_argument("--max-nth", type=int, default=100000)
    args = parser.parse_args()
    suite = Suite(args)
    started = time.monotonic()
    try:
        suite.learn_boxes(CASES)
        for case in CASES:
            every_call_failed_once(suite, case, NTH_POINTS)
            always_and_at_random(suite, case)
        # The shipped stand-in library under the same failures: its calls
        # are not recorded, so the exit and standard error are judged.
        photos = sorted(os.path.join(args.photos, n) for n in os.listdir(args.photos)
                        if n.endswith((".jpg", ".png", ".bmp")))
        stand_in = {"name": "stand-in library", "lines": photos}
        suite.learn_boxes([stand_in])
        every_call_failed_once(suite, stand_in, NTH_POINTS, program=args.program, recorded=False)
        always_and_at_random(suite, stand_in, program=args.program, recorded=False)
        two_runs_at_once(suite, 20)
        many_attributes(suite, os.path.dirname(os.path.abspath(args.messages)))
    finally:
        shutil.rmtree(suite.work, ignore_errors=True)
    return report(suite.failures, suite.runs, started)


if __name__ == "__main__":
    sys.exit(main())
