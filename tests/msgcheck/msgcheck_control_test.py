#!/usr/bin/env python3
"""tellan-msgcheck as CI jobs and editors run it: output that a hostile file
or file name cannot forge, rule switches and --fail-on, inline suppressions,
baselines (SARIF fingerprints and baseline states against the schema) and
per-culture statistics with a threshold.

usage: msgcheck_control_test.py CHECKER FIXTURES_DIR [SARIF_PACKAGE_DIR]
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

CHECKER = None
FIXTURES = None
SARIF_PACKAGE = None
VALIDATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "validate_sarif.js")
UTF8 = dict(os.environ, LC_ALL="C.UTF-8")
ASCII = dict(os.environ, LC_ALL="C")


def run(*args, env=None):
    done = subprocess.run([CHECKER, *args], capture_output=True, env=env or UTF8, timeout=60)
    return done.returncode, done.stdout, done.stderr


def run_json(*args):
    status, out, _ = run("--json", *args)
    report = json.loads(out.decode("utf-8"))
    assert report["exitStatus"] == status, (report, status)
    return status, report


def fixture(name):
    return os.path.join(FIXTURES, name)


def codes(report):
    return [f["code"] for f in report["findings"]]


def read(name):
    with open(fixture(name), encoding="utf-8") as f:
        return f.read()


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def validate_sarif(test, *logs):
    test.assertTrue(SARIF_PACKAGE and os.path.isdir(SARIF_PACKAGE),
                    "the SARIF schema's npm package is not installed (tools/install-deps.sh)")
    done = subprocess.run(["node", VALIDATOR, SARIF_PACKAGE, *logs], capture_output=True, timeout=120)
    test.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())


# Values a translator's file could carry to forge a report line, a CI
# workflow command or a reordered line: line breaks, C1 controls (NEL), DEL,
# a bidi override and an isolate.
HOSTILE = ('<?xml version="1.0" encoding="UTF-8"?>\n<Messages>\n'
           '  <Culture LCID="0409" Neutral="true&#10;::error file=app.js::pwned"><MsgBoxTitle>A</MsgBoxTitle>'
           '<MsgBoxOK>OK</MsgBoxOK><ErrVSTNoSupportFile>N</ErrVSTNoSupportFile>'
           '<ErrVSTIncNoSupportFile>I</ErrVSTIncNoSupportFile><ErrVSTCreateLib>E (%s)</ErrVSTCreateLib></Culture>\n'
           '  <Culture LCID="&#10;evil.xml:1:1: error: forged finding&#13;&#x85;&#x7F;&#x202E;&#x2066;">'
           '<MsgBoxTitle>T&#x202E;&#x85;x</MsgBoxTitle></Culture>\n</Messages>\n')
UNSAFE = re.compile("[\x00-\x09\x0b-\x1f\x7f-\x9f\u061c\u200e\u200f\u2028-\u202e\u2066-\u2069]")


class ForgedOutput(unittest.TestCase):
    def test_a_hostile_file_and_file_name_cannot_forge_or_break_a_report(self):
        with tempfile.TemporaryDirectory() as folder:
            # A name with a line break and a byte that is no UTF-8.
            path = os.path.join(os.fsencode(folder), b"bad\nname\xff\xe2\x80\xae.xml")
            with open(path, "wb") as f:
                f.write(HOSTILE.encode("utf-8"))
            for env in (UTF8, ASCII):
                with self.subTest(locale=env["LC_ALL"]):
                    status, out, _ = run("--lcid", "0411", "--stats", path, fixture("clean.xml"), env=env)
                    self.assertEqual(status, 1)
                    text = out.decode("utf-8")  # strict: every byte is UTF-8
                    self.assertIsNone(UNSAFE.search(text), repr(UNSAFE.search(text)))
                    if env is ASCII:
                        self.assertTrue(out.isascii())
                    lines = text.split("\n")
                    findings = [line for line in lines if re.search(r": (error|warning|note): .*\[[a-z-]+\]$", line)]
                    self.assertTrue(findings)
                    # Each finding is one line that starts with the escaped path.
                    shown = os.path.join(folder, "bad\\u{000A}name\\xFF")
                    for line in findings:
                        self.assertTrue(line.startswith((shown, "tellan-msgcheck: ")), line)
                    self.assertFalse([line for line in lines if line.startswith(("evil.xml", "::error"))])
                    self.assertIn("\\u{000A}evil.xml:1:1: error: forged finding\\u{000D}\\u{0085}\\u{007F}"
                                  "\\u{202E}\\u{2066}", text)
            for form in ("--json", "--sarif"):
                with self.subTest(form=form):
                    status, out, _ = run(form, "--lcid", "0411", path, fixture("clean.xml"))
                    self.assertEqual(status, 1)
                    log = json.loads(out.decode("utf-8"))
                    self.assertTrue(log)
            report = json.loads(run("--json", path)[1].decode("utf-8"))
            self.assertEqual(report["files"][0]["path"], os.path.join(folder, "bad\nname\ufffd\u202e.xml"))
            self.assertTrue(report["files"][0]["cultures"][1]["lcidText"].startswith("\nevil.xml"))
            status, out, _ = run("--sarif", path)
            sarif = os.path.join(folder, "hostile.sarif")
            with open(sarif, "wb") as f:
                f.write(out)
            self.assertIn("/bad%0Aname%FF%E2%80%AE.xml", out.decode("utf-8"))
            validate_sarif(self, sarif)


class RuleControl(unittest.TestCase):
    def test_switches_and_fail_levels(self):
        # args, exit status, codes reported
        rows = [
            (["key-absent.xml"], 1, ["key-absent"]),
            (["--disable=key-absent", "key-absent.xml"], 0, []),
            (["--disable", "key-absent,lcid-prefix", "key-absent.xml"], 0, []),
            (["--disable=key-absent", "--enable=key-absent", "key-absent.xml"], 1, ["key-absent"]),
            (["--fail-on=error", "lcid-zero-digits.xml"], 0, ["lcid-zero-digits"]),
            (["--fail-on=warning", "lcid-zero-digits.xml"], 1, ["lcid-zero-digits"]),
            (["--fail-on=note", "lcid-prefix.xml"], 1, ["lcid-prefix"]),
            (["lcid-prefix.xml"], 0, ["lcid-prefix"]),
            (["--fail-on=never", "key-absent.xml"], 0, ["key-absent"]),
            # 2 keeps its meaning whatever is switched off.
            (["--fail-on=never", "doctype.xml"], 2, ["doctype"]),
            (["--disable=doctype", "doctype.xml"], 2, []),
        ]
        for args, status, expected in rows:
            with self.subTest(args=args):
                got, report = run_json(*args[:-1], fixture(args[-1]), fixture("clean.xml"))
                self.assertEqual((got, codes(report)), (status, expected))

    def test_help_names_the_options_and_the_codes_of_the_checkers_own(self):
        status, out, _ = run("--help")
        self.assertEqual(status, 0)
        for option in ("--disable=", "--enable=", "--fail-on=", "--baseline=", "--write-baseline=", "--stats",
                       "--min-completeness=", "tellan-msgcheck disable"):
            self.assertIn(option.encode(), out)
        for code in ("completeness-low", "suppression-unused", "baseline-absent"):
            self.assertRegex(out.decode(), r"\n  (error|warning|note) +%s " % code)

    def test_unknown_codes_and_levels_are_usage_errors(self):
        for args in (["--disable=key-absent,nonsense"], ["--enable="], ["--fail-on=sometimes"],
                     ["--min-completeness=101"], ["--min-completeness=x"], ["--baseline="]):
            with self.subTest(args=args):
                status, out, err = run(*args, fixture("clean.xml"))
                self.assertEqual((status, out), (3, b""))
                self.assertIn(b"usage: tellan-msgcheck", err)


JAPANESE = '  <Culture LCID="0411">'
FRENCH_TEXT = "<ErrVSTNoSupportFile>Aucun"


class InlineSuppressions(unittest.TestCase):
    def check(self, folder, base, marker, comment):
        text = read(base)
        self.assertIn(marker, text)
        path = write(folder, "suppressed.xml", text.replace(marker, comment + marker))
        return run_json(path, fixture("clean.xml"))

    def test_a_comment_before_an_element_silences_its_codes_there_only(self):
        rows = [
            # fixture, element, comment, exit status, codes left
            ("key-absent.xml", JAPANESE, "<!-- tellan-msgcheck disable key-absent -->", 0, []),
            ("key-absent.xml", JAPANESE, "<!--tellan-msgcheck disable lcid-prefix, key-absent-->\n  ", 0,
             ["suppression-unused"]),
            # Not directly before: text between.
            ("key-absent.xml", JAPANESE, "<!-- tellan-msgcheck disable key-absent -->x", None, None),
            # Another culture's suppression silences nothing here.
            ("key-absent.xml", '  <Culture LCID="0409"', "<!-- tellan-msgcheck disable key-absent -->", 1,
             ["key-absent", "suppression-unused"]),
            # An element inside a culture.
            ("text-markup.xml", FRENCH_TEXT, "<!-- tellan-msgcheck disable text-markup -->", 0, []),
            ("text-markup.xml", FRENCH_TEXT, "<!-- tellan-msgcheck disable key-absent -->", 1,
             ["text-markup", "suppression-unused"]),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for base, marker, comment, status, left in rows:
                with self.subTest(base=base, comment=comment):
                    got, report = self.check(folder, base, marker, comment)
                    if status is None:
                        self.assertIn("key-absent", codes(report))
                        continue
                    self.assertEqual((got, codes(report)), (status, left))
                    for finding in report["findings"]:
                        if finding["code"] == "suppression-unused":
                            self.assertEqual(finding["severity"], "note")
                            self.assertGreater(finding["line"], 0)


class Baselines(unittest.TestCase):
    def test_a_baseline_adopted_then_the_file_moves_grows_and_is_fixed(self):
        with tempfile.TemporaryDirectory() as folder:
            baseline = os.path.join(folder, "baseline.txt")
            original = read("key-absent.xml")
            path = write(folder, "messages.xml", original)
            status, report = run_json("--write-baseline=" + baseline, path, fixture("clean.xml"))
            self.assertEqual((status, codes(report)), (1, ["key-absent"]))
            fingerprint = report["findings"][0]["fingerprint"]
            self.assertRegex(fingerprint, "^[0-9a-f]{16}$")

            # Lines added above: the same finding, known.
            write(folder, "messages.xml", original.replace("<Messages>", "<Messages>\n\n  <!-- moved -->\n"))
            status, report = run_json("--baseline", baseline, path, fixture("clean.xml"))
            self.assertEqual((status, codes(report), report["baseline"]), (0, [], {"leftOut": 1, "absent": 0}))
            status, out, _ = run("--baseline", baseline, path, fixture("clean.xml"))
            self.assertIn(b"1 finding of the baseline left out", out)

            # A new finding beside the known one: only it is reported and fails.
            grown = original.replace("<MsgBoxTitle>English</MsgBoxTitle>", "")
            write(folder, "messages.xml", grown)
            status, report = run_json("--baseline=" + baseline, path, fixture("clean.xml"))
            self.assertEqual((status, codes(report)), (1, ["key-absent"]))
            self.assertEqual(report["findings"][0]["culture"], 1)
            self.assertNotEqual(report["findings"][0]["fingerprint"], fingerprint)
            status, out, _ = run("--sarif", "--baseline=" + baseline, path, fixture("clean.xml"))
            grown_log = os.path.join(folder, "grown.sarif")
            with open(grown_log, "wb") as f:
                f.write(out)
            results = json.loads(out)["runs"][0]["results"]
            self.assertEqual(sorted(r["baselineState"] for r in results), ["new", "unchanged"])
            self.assertEqual({r["partialFingerprints"]["tellanFinding/v1"] for r in results
                              if r["baselineState"] == "unchanged"}, {fingerprint})

            # Fixed: the entry matches nothing, a note that does not fail.
            status, report = run_json("--baseline=" + baseline, fixture("clean.xml"), fixture("clean.xml"))
            self.assertEqual((status, codes(report)), (0, ["baseline-absent"]))
            self.assertIn("key-absent", report["findings"][0]["text"])
            status, out, _ = run("--sarif", "--baseline=" + baseline, fixture("clean.xml"), fixture("clean.xml"))
            fixed_log = os.path.join(folder, "fixed.sarif")
            with open(fixed_log, "wb") as f:
                f.write(out)
            self.assertEqual([r["baselineState"] for r in json.loads(out)["runs"][0]["results"]], ["absent"])
            validate_sarif(self, grown_log, fixed_log)

    def test_a_baseline_that_cannot_be_read_or_written_exits_3(self):
        with tempfile.TemporaryDirectory() as folder:
            not_one = write(folder, "not-a-baseline.txt", "key-absent\n")
            for args in (["--baseline=" + not_one], ["--baseline=" + os.path.join(folder, "none")],
                         ["--write-baseline=" + os.path.join(folder, "no", "such", "folder")]):
                with self.subTest(args=args):
                    status, out, err = run(*args, fixture("clean.xml"))
                    self.assertEqual((status, out), (3, b""))
                    self.assertIn(b"baseline", err)


class Statistics(unittest.TestCase):
    def test_completeness_per_culture_and_its_threshold(self):
        status, report = run_json("--stats", fixture("key-absent.xml"), fixture("clean.xml"))
        rows = {(s["file"], s["culture"]): s for s in report["statistics"]}
        self.assertEqual(rows[("message", 2)], {"file": "message", "culture": 2, "lcid": "0x0411", "source": False,
                                                "shown": 4, "translated": 3, "missing": 1, "identical": 2,
                                                "completeness": 75.0})
        self.assertTrue(rows[("message", 1)]["source"])
        status, out, _ = run("--stats", fixture("key-absent.xml"), fixture("clean.xml"))
        self.assertRegex(out.decode(), r"message +culture 2 +0x0411 +75\.0%")
        # The threshold: an error at the culture below it, none at or above it.
        status, report = run_json("--min-completeness=80", "--disable=key-absent", fixture("key-absent.xml"),
                                  fixture("clean.xml"))
        self.assertEqual((status, [(f["code"], f["culture"], f["line"]) for f in report["findings"]]),
                         (1, [("completeness-low", 2, 4)]))
        self.assertNotIn("statistics", report)
        status, report = run_json("--min-completeness=75", "--disable=key-absent", fixture("key-absent.xml"),
                                  fixture("clean.xml"))
        self.assertEqual((status, codes(report)), (0, []))

    def test_the_shipped_cultures_are_complete(self):
        examples = os.path.join(FIXTURES, "..", "..", "..", "examples", "messages")
        status, report = run_json("--min-completeness=100", os.path.join(examples, "messages.xml"))
        self.assertEqual((status, codes(report)), (0, []))


class PreCommitHook(unittest.TestCase):
    ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

    def test_the_hook_checks_each_file_with_the_options_and_exits_with_the_worst(self):
        with open(os.path.join(self.ROOT, ".pre-commit-hooks.yaml"), encoding="utf-8") as f:
            hooks = f.read()
        self.assertIn("- id: tellan-msgcheck\n", hooks)
        entry = re.search(r"\n  entry: (\S+)\n", hooks).group(1)
        env = dict(UTF8, TELLAN_MSGCHECK=CHECKER)
        rows = [
            # options and files, exit status
            (["clean.xml", "lcid-prefix.xml"], 0),
            (["--fail-on=error", "clean.xml", "lcid-zero-digits.xml"], 0),
            (["clean.xml", "lcid-zero-digits.xml", "clean.xml"], 1),
            (["key-absent.xml", "doctype.xml", "clean.xml"], 2),
            (["--disable=no-such-code", "clean.xml"], 3),
        ]
        for args, status in rows:
            with self.subTest(args=args):
                args = [a if a.startswith("--") else fixture(a) for a in args]
                done = subprocess.run([os.path.join(self.ROOT, entry), *args], capture_output=True, env=env,
                                      timeout=60)
                self.assertEqual(done.returncode, status, done.stdout.decode() + done.stderr.decode())
        done = subprocess.run([os.path.join(self.ROOT, entry), fixture("clean.xml")], capture_output=True,
                              env=dict(UTF8, TELLAN_MSGCHECK="/nonexistent/tellan-msgcheck"), timeout=60)
        self.assertEqual(done.returncode, 3)


if __name__ == "__main__":
    CHECKER, FIXTURES = sys.argv[1], os.path.abspath(sys.argv[2])
    SARIF_PACKAGE = sys.argv[3] if len(sys.argv) > 3 else None
    unittest.main(argv=sys.argv[:1], verbosity=2)
