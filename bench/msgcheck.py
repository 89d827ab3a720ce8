#!/usr/bin/env python3
"""The checker's cost against the floor of its job, reading the file:
tellan-msgcheck against `xmllint --noout` on message files of many cultures
(bench/make_inputs.py's, so one writer of them), and how each grows from
2,000 to 20,000 cultures. CPU time (user + system) of each run, from the
kernel's accounting of the child; medians of the runs.

usage: msgcheck.py CHECKER FOLDER [RUNS]
"""
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_inputs  # noqa: E402

CULTURES = (2_000, 10_000, 20_000)


def cpu_ms(command):
    with open(os.devnull, "wb") as null:
        process = subprocess.Popen(command, stdout=null, stderr=null)
        _, status, usage = os.wait4(process.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 1):
        raise SystemExit(f"{command[0]} exited {code}")
    return (usage.ru_utime + usage.ru_stime) * 1000


def median_ms(command, runs):
    cpu_ms(command)  # warm the page cache
    return statistics.median(cpu_ms(command) for _ in range(runs))


def main():
    checker, folder = sys.argv[1], os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    os.makedirs(folder, exist_ok=True)
    rows = {}
    print(f"tellan-msgcheck against xmllint --noout: median CPU ms of {runs} runs, {os.cpu_count()} cores, "
          f"load average before: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    print(f"{'file':<24} {'MiB':>6} {'msgcheck':>10} {'xmllint':>10} {'ratio':>7}")
    for cultures in CULTURES:
        path = os.path.join(folder, f"msgcheck-cultures-{cultures}.xml")
        if not os.path.exists(path):
            make_inputs.message_file(path, cultures, 0x0409)
        ours = median_ms([checker, path], runs)
        floor = median_ms(["xmllint", "--noout", path], runs)
        rows[cultures] = (ours, floor)
        size = os.path.getsize(path) / 2**20
        print(f"{os.path.basename(path):<24} {size:6.1f} {ours:10.1f} {floor:10.1f} {ours / floor:6.2f}x")
    low, high = CULTURES[0], CULTURES[-1]
    print(f"growth from {low} to {high} cultures ({high // low}x the input): "
          f"tellan-msgcheck {rows[high][0] / rows[low][0]:.1f}x, xmllint {rows[high][1] / rows[low][1]:.1f}x")


if __name__ == "__main__":
    main()
