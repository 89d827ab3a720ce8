"""What the fault suites of both systems share: the promise every run keeps
towards the imaging library, judged from the record of the library's calls,
and the suite's closing report.

A record is a list of calls in the form
  Create(a,b,c,d)=R  SetMode(m)=R  AddFile(path,flag)=R  Start(arg)  Close()
in the order the library received them."""


import time


def report(failures, runs, started):
    """Prints the violations (the first 200) and the totals; the suite's
    exit status."""
    for failure in failures[:200]:
        print("FAIL", failure)
    print(f"{runs} runs in {time.monotonic() - started:.0f} s, {len(failures)} violations")
    return 1 if failures else 0


def problems_in_record(record, lines, create_result, added_result, deleted):
    """What breaks the promise in one run's record. lines: the list's lines;
    create_result: what VSLibCreate answers in this case; added_result(line):
    what VSLibAddFile answers for a line; deleted: whether the list is gone
    after the run."""
    if not record:
        return ["list deleted without the library"] if deleted else []
    problems = []
    if record[0] != f"Create(0,0,0,0)={create_result}":
        problems.append("first call is not VSLibCreate(0, 0, 0, 0)")
    if record.count("Close()") != 1 or record[-1] != "Close()":
        problems.append("VSLibClose not called exactly once, last")
    created = record[0].endswith("=0")
    mode_set = len(record) > 1 and record[1] == "SetMode(2)=0"
    added = [r for r in record if r.startswith("AddFile(")]
    starts = [i for i, r in enumerate(record) if r.startswith("Start(")]
    if not created and len(record) != 2:
        problems.append("calls after a failed VSLibCreate")
    if created and (len(record) < 2 or not record[1].startswith("SetMode(2)=")):
        problems.append("VSLibSetMode(2) does not follow VSLibCreate")
    if not mode_set and (added or starts):
        problems.append("files or start without the mode set")
    expected_added = [f"AddFile({line},1)={added_result(line)}" for line in lines]
    if added != expected_added[:len(added)]:
        problems.append("VSLibAddFile calls are not the list's lines in order, each once")
    if len(starts) > 1 or (starts and (record[starts[0]] != "Start(0)" or
                                       not any(a.endswith("=0") for a in record[:starts[0]]
                                               if a.startswith("AddFile(")))):
        problems.append("VSLibStart not once after an accepted file")
    refused = not created or not mode_set
    if deleted and not refused and added != expected_added:
        problems.append("list deleted though not every line reached the library")
    return problems
