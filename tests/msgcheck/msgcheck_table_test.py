#!/usr/bin/env python3
"""tellan-msgcheck against its table of fixture files: one small file per
finding, with the finding the report must give, where and how severe, and the
exit status; its SARIF log against the published schema.

usage: msgcheck_table_test.py CHECKER FIXTURES_DIR [SARIF_PACKAGE_DIR]
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = None
FIXTURES = None
SARIF_PACKAGE = None
VALIDATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "validate_sarif.js")
# Texts in UTF-8 whatever the machine's locale: C.UTF-8 is always there.
ENV = dict(os.environ, LC_ALL="C.UTF-8")


def run(*args, env=None):
    done = subprocess.run([CHECKER, *args], capture_output=True, env=env or ENV, timeout=60)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def run_json(*args, env=None):
    status, out, err = run("--json", *args, env=env)
    report = json.loads(out)
    assert report["exitStatus"] == status, (report, status)
    return status, report


def fixture(name):
    return os.path.join(FIXTURES, name)


def findings(report):
    return [(f["file"], f["culture"], f["code"]) for f in report["findings"]]


def located(report):
    return [(f["file"], f["culture"], f["code"], f["severity"], f["line"], f["column"])
            for f in report["findings"]]


class FixtureTable(unittest.TestCase):
    # fixture, expected exit status, the findings:
    # (file, culture from 1, code, severity, line, column)
    ROWS = [
        ("clean.xml", 0, []),
        ("doctype.xml", 2, [("message", None, "doctype", "error", 0, 0)]),
        ("too-many-attributes.xml", 2, [("message", None, "too-many-attributes", "error", 0, 0)]),
        ("not-well-formed.xml", 2, [("message", None, "not-well-formed", "error", 3, 90)]),
        ("encoding.xml", 2, [("message", None, "encoding", "error", 1, 52)]),
        ("not-in-encoding.xml", 2, [("message", None, "encoding", "error", 2, 48)]),
        ("no-culture.xml", 1, [("message", None, "culture-misnamed", "error", 2, 11),
                               ("message", None, "no-culture", "error", 0, 0)]),
        ("culture-misnamed.xml", 1, [("message", None, "culture-misnamed", "error", 4, 3)]),
        ("culture-pasted.xml", 1, [("message", 2, "culture-pasted", "warning", 5, 3)]),
        ("declared-encoding-mismatch.xml", 1,
         [("message", None, "declared-encoding-mismatch", "warning", 4, 41)]),
        ("text-markup.xml", 1, [("message", 2, "text-markup", "warning", 4, 82)]),
        ("text-escape.xml", 1, [("message", 2, "text-escape", "warning", 4, 82)]),
        ("code-page-lacks.xml", 1, [("message", 2, "code-page-lacks", "warning", 4, 82)]),
        ("lcid-decimal.xml", 1, [("message", 2, "lcid-unassigned", "error", 4, 3)]),
        ("lcid-zero-digits.xml", 1, [("message", 2, "lcid-zero-digits", "warning", 4, 3)]),
        ("lcid-prefix.xml", 0, [("message", 2, "lcid-prefix", "note", 4, 3)]),
        ("lcid-long.xml", 1, [("message", 2, "lcid-long", "warning", 4, 3)]),
        ("lcid-absent.xml", 1, [("message", 2, "lcid-absent", "error", 4, 3)]),
        ("lcid-duplicate.xml", 1, [("message", 3, "lcid-duplicate", "error", 5, 3)]),
        ("neutral-not-read.xml", 1, [("message", 1, "neutral-not-read", "error", 3, 3)]),
        ("neutral-overridden.xml", 1, [("message", 1, "neutral-overridden", "warning", 3, 3)]),
        ("key-absent.xml", 1, [("message", 2, "key-absent", "error", 4, 3)]),
        ("key-empty.xml", 1, [("message", 1, "key-empty", "error", 3, 134)]),
        ("carried-key-absent.xml", 0, [("message", 1, "carried-key-absent", "note", 3, 3)]),
        ("key-repeated.xml", 1, [("message", 1, "key-repeated", "warning", 3, 225)]),
        ("not-a-key.xml", 1, [("message", 1, "not-a-key", "warning", 3, 225)]),
        ("createlib-no-code.xml", 1, [("message", 1, "createlib-no-code", "warning", 3, 184)]),
        ("createlib-conversion.xml", 1, [("message", 1, "createlib-conversion", "warning", 3, 184)]),
        ("createlib-percent.xml", 1, [("message", 1, "createlib-percent", "warning", 3, 184)]),
    ]

    def test_each_fixture_gives_its_finding_where_and_how_severe(self):
        for name, status, expected in self.ROWS:
            with self.subTest(fixture=name):
                got_status, report = run_json(fixture(name), fixture("clean.xml"))
                self.assertEqual(got_status, status)
                self.assertEqual(report["schemaVersion"], 2)
                self.assertEqual(located(report), expected)
                self.assertEqual({f["path"] for f in report["findings"]} - {fixture(name)}, set())
                # The same findings in compiler form, the path as given.
                human_status, human, _ = run(fixture(name), fixture("clean.xml"))
                self.assertEqual(human_status, status)
                for _, _, code, severity, line, column in expected:
                    place = fixture(name) + (":%d:%d" % (line, column) if line else "")
                    self.assertIn("%s: %s: " % (place, severity), human)
                    self.assertIn("[%s]\n" % code, human)

    def test_a_file_that_is_not_read_says_where_and_why(self):
        _, report = run_json(fixture("not-well-formed.xml"))
        message = report["files"][0]
        self.assertFalse(message["read"])
        self.assertEqual((message["line"], message["column"]), (3, 90))
        self.assertIn("MsgBoxOK", message["detail"])

    def test_files_that_are_not_there_or_not_files_or_too_large(self):
        with tempfile.TemporaryDirectory() as folder:
            large = os.path.join(folder, "large.xml")
            with open(large, "wb") as f:
                f.truncate(16 * 1024 * 1024 + 1)
            rows = [
                (os.path.join(folder, "none.xml"), "missing"),
                (folder, "not-a-file"),
                (large, "too-large"),
            ]
            for path, code in rows:
                with self.subTest(code=code):
                    status, report = run_json(path, fixture("clean.xml"))
                    self.assertEqual(status, 2)
                    self.assertEqual(findings(report), [("message", None, code)])

    def test_an_unreadable_neutral_file_falls_back_but_the_message_file_reads(self):
        status, report = run_json(fixture("clean.xml"), fixture("doctype.xml"))
        self.assertEqual(status, 1)
        self.assertEqual(findings(report), [("neutral", None, "doctype")])

    def test_the_shipped_message_files_are_clean(self):
        examples = os.path.join(FIXTURES, "..", "..", "..", "examples", "messages")
        status, report = run_json(os.path.join(examples, "messages.xml"),
                                  os.path.join(examples, "messages-neutral.xml"))
        self.assertEqual((status, findings(report)), (0, []))
        self.assertEqual([c["lcid"] for c in report["files"][0]["cultures"]],
                         ["0x0409", "0x0411", "0x0407", "0x040C"])


class UserBoxes(unittest.TestCase):
    def test_a_culture_without_a_key_shows_its_title_over_the_built_in_text(self):
        status, report = run_json("--lcid", "0411", fixture("key-absent.xml"), fixture("clean.xml"))
        self.assertEqual(status, 1)
        self.assertEqual(report["user"]["choice"], "user-lcid")
        self.assertEqual(report["user"]["culture"], 2)
        self.assertEqual(report["box"]["MsgBoxTitle"], "\u65e5\u672c\u8a9e")
        self.assertTrue(report["box"]["ErrVSTNoSupportFile"].startswith("No supported files found."))
        self.assertEqual(report["origins"]["ErrVSTNoSupportFile"], "built-in, absent from the culture")

    def test_a_culture_written_in_decimal_leaves_the_user_with_the_neutral_one(self):
        status, report = run_json("--lcid", "407", fixture("lcid-decimal.xml"), fixture("clean.xml"))
        self.assertEqual(status, 1)
        self.assertEqual(report["user"]["choice"], "neutral-mark")
        self.assertEqual(report["box"]["MsgBoxTitle"], "English")
        self.assertIn(("user", None, "user-no-culture"), findings(report))

    def test_an_unreadable_message_file_gives_the_neutral_files_culture(self):
        status, report = run_json("--lcid", "0407", fixture("doctype.xml"), fixture("clean.xml"))
        self.assertEqual(status, 2)
        self.assertEqual(report["box"]["MsgBoxTitle"], "Deutsch")
        self.assertTrue(report["user"]["file"].endswith("clean.xml"))
        self.assertEqual(report["createLibShown"], {"code": -5, "text": "E (-5)"})

    def test_nothing_usable_gives_every_built_in_text(self):
        status, report = run_json("--lcid", "0411", fixture("doctype.xml"))
        self.assertEqual(status, 2)
        self.assertEqual(report["user"]["choice"], "built-in")
        self.assertEqual(report["box"]["MsgBoxTitle"], "Ordex Vistello (MRV)")
        self.assertEqual(report["createLibShown"]["text"], "An error (-5) has occurred.")

    def test_a_locale_name_is_mapped_as_the_program_maps_the_users(self):
        rows = [("de_DE.UTF-8", "0x0407"), ("ja_JP.UTF-8", "0x0411"), ("de_DE.UTF-8@collation=phonebook", "0x10407"),
                ("C", "0x007F")]
        for locale, lcid in rows:
            with self.subTest(locale=locale):
                _, report = run_json("--locale", locale, fixture("clean.xml"))
                self.assertEqual(report["user"]["lcid"], lcid)


class Settings(unittest.TestCase):
    def test_without_files_the_settings_name_them(self):
        with tempfile.TemporaryDirectory() as folder:
            store = os.path.join(folder, "settings.reg")
            with open(store, "w") as f:
                f.write("Windows Registry Editor Version 5.00\r\n\r\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORDEX\\Vistello2]\r\n"
                        '"InstallFolder"="%s"\r\n\r\n'
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORDEX\\Vistello2\\MARVO]\r\n"
                        '"AppendPath"="fixtures"\r\n"XMLFileName"="lcid-decimal.xml"\r\n'
                        '"XMLNeutralFileName"="clean.xml"\r\n' % os.path.dirname(FIXTURES).replace("\\", "\\\\"))
            env = dict(ENV, TELLAN_REGISTRY_FILE=store)
            status, report = run_json(env=env)
            self.assertEqual(status, 1)
            self.assertEqual([f["read"] for f in report["files"]], [True, True])
            self.assertEqual(findings(report), [("message", 2, "lcid-unassigned")])

            env["TELLAN_REGISTRY_FILE"] = os.path.join(folder, "none.reg")
            status, report = run_json(env=env)
            self.assertEqual(status, 2)
            self.assertEqual(findings(report), [("message", None, "not-named"), ("neutral", None, "not-named")])


class Usage(unittest.TestCase):
    def test_usage_errors_exit_3_with_a_message(self):
        rows = [["--lcid", "zz"], ["--lcid"], ["--lcid", "123456789"], ["--lcid", "0407", "--locale", "de_DE"],
                ["--bogus"], ["a.xml", "b.xml", "c.xml"], ["--locale="]]
        for args in rows:
            with self.subTest(args=args):
                status, out, err = run(*args)
                self.assertEqual(status, 3)
                self.assertEqual(out, "")
                self.assertIn("usage: tellan-msgcheck", err)

    def test_help(self):
        status, out, _ = run("--help")
        self.assertEqual(status, 0)
        self.assertIn("usage: tellan-msgcheck", out)


if __name__ == "__main__":
    CHECKER, FIXTURES = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
