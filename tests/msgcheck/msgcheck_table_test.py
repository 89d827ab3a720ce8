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
        ("encoding.xml", 2, [("message", None, "encoding", "error", 1, 50)]),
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
        # Texts compared with the source: located at the text, elements at their tag.
        ("text-placeholder.xml", 1, [("message", 2, "text-placeholder", "warning", 4, 102)]),
        ("text-element.xml", 1, [("message", 2, "text-markup", "warning", 4, 81)]),
        ("text-entity.xml", 1, [("message", 2, "text-entity", "warning", 4, 37)]),
        ("text-escape-unicode.xml", 1, [("message", 2, "text-escape", "warning", 4, 81)]),
        ("text-blank.xml", 1, [("message", 2, "text-blank", "error", 4, 102)]),
        ("text-whitespace.xml", 1, [("message", 2, "text-whitespace", "warning", 4, 37)]),
        ("text-untranslated.xml", 0, [("message", 2, "text-untranslated", "note", 4, 102)]),
        # Culture identity.
        ("lcid-no-user.xml", 1, [("message", 2, "lcid-no-user", "error", 4, 3)]),
        ("culture-name-mismatch.xml", 1, [("message", 2, "culture-name-mismatch", "warning", 4, 3)]),
        ("attribute-case.xml", 1, [("message", 1, "attribute-case", "error", 3, 3)]),
        ("culture-commented.xml", 1, [("message", None, "culture-commented", "warning", 5, 3)]),
        ("lcid-leading.xml", 0, [("message", 2, "lcid-leading", "note", 4, 3)]),
        ("lcid-locale-name.xml", 1, [("message", 2, "lcid-zero-digits", "warning", 4, 3),
                                     ("message", 2, "lcid-unassigned", "error", 4, 3)]),
        ("lcid-full-width.xml", 1, [("message", 2, "lcid-zero-digits", "warning", 4, 3),
                                    ("message", 2, "lcid-unassigned", "error", 4, 3)]),
        # Encodings: named by what the bytes are, located in characters.
        ("encoding-utf8-as-iso8859.xml", 1,
         [("message", None, "declared-encoding-mismatch", "warning", 4, 117)]),
        ("encoding-mixed.xml", 1, [("message", None, "declared-encoding-mismatch", "warning", 5, 41)]),
        ("encoding-cp1252-as-latin1.xml", 1,
         [("message", None, "declared-encoding-mismatch", "warning", 4, 102),
          ("message", 2, "code-page-lacks", "warning", 4, 81)]),
        ("encoding-koi8r-as-ibm866.xml", 1,
         [("message", None, "declared-encoding-mismatch", "warning", 4, 37),
          ("message", 2, "code-page-lacks", "warning", 4, 24),
          ("message", 2, "code-page-lacks", "warning", 4, 81)]),
        ("encoding-utf8-as-shift-jis.xml", 2, [("message", None, "not-well-formed", "error", 4, 42)]),
        ("truncated.xml", 2, [("message", None, "not-well-formed", "error", 4, 41)]),
        # Capitals beside small letters or quotes in windows-1251 are no UTF-8.
        ("clean-windows-1251.xml", 0, []),
        ("locate-shift-jis.xml", 1, [("message", 2, "not-a-key", "warning", 4, 59)]),
        ("locate-latin1.xml", 1, [("message", 2, "not-a-key", "warning", 4, 65)]),
        ("locate-utf16.xml", 1, [("message", 2, "not-a-key", "warning", 4, 54)]),
        ("locate-cr.xml", 1, [("message", 3, "not-a-key", "warning", 6, 3)]),
    ]

    # Findings that name their cause: fixture, code, words the finding says.
    CAUSES = [
        ("lcid-locale-name.xml", "lcid-unassigned", 'de-DE is 0x0407: write LCID="0407"'),
        ("lcid-full-width.xml", "lcid-unassigned", 'full-width digits? write LCID="0411"'),
        ("lcid-no-user.xml", "lcid-no-user", 'users of de-DE have 0x0407 (LCID="0407")'),
        ("encoding-utf8-as-iso8859.xml", "declared-encoding-mismatch", "declares ISO8859-1 but its bytes are UTF-8"),
        ("encoding-mixed.xml", "declared-encoding-mismatch", "declares ISO-8859-1 but part of it is UTF-8"),
        ("encoding-cp1252-as-latin1.xml", "declared-encoding-mismatch", "its bytes are windows-1252"),
        ("encoding-koi8r-as-ibm866.xml", "declared-encoding-mismatch", "declares IBM866 but its bytes are KOI8-R"),
        ("encoding-utf8-as-shift-jis.xml", "not-well-formed", "declared Shift_JIS, the bytes are UTF-8"),
        ("truncated.xml", "not-well-formed", "the file ends inside a character: truncated?"),
        ("text-element.xml", "text-markup", "<br>, which is no text"),
        ("text-entity.xml", "text-entity", '"&ccedil;"'),
        ("text-escape-unicode.xml", "text-escape", '"\\u00fc"'),
        ("text-whitespace.xml", "text-whitespace", "1 line break where the source text has 0"),
        ("culture-name-mismatch.xml", "culture-name-mismatch", 'Name="fr-FR" is 0x040C'),
    ]

    def test_findings_name_their_cause(self):
        for name, code, words in self.CAUSES:
            with self.subTest(fixture=name):
                _, report = run_json(fixture(name), fixture("clean.xml"))
                texts = [f["text"] for f in report["findings"] if f["code"] == code]
                self.assertTrue(any(words in text for text in texts), texts)

    def test_a_file_cut_inside_an_element_says_where_it_ends(self):
        with open(fixture("clean.xml"), "rb") as f:
            whole = f.read()
        with tempfile.TemporaryDirectory() as folder:
            cut = os.path.join(folder, "cut.xml")
            with open(cut, "wb") as f:
                f.write(whole[:whole.index(b"Deutsch") + 3])
            status, report = run_json(cut, fixture("clean.xml"))
        self.assertEqual(status, 2)
        self.assertIn("ends inside <MsgBoxTitle> of line 4: truncated?", report["findings"][0]["text"])

    def test_the_neutral_files_first_culture_is_what_users_fall_back_to(self):
        status, report = run_json(fixture("clean.xml"), fixture("neutral-file-first.xml"))
        self.assertEqual(status, 1)
        self.assertEqual(located(report), [("neutral", 2, "neutral-file-first", "warning", 4, 3)])
        # The box agrees: a user whose culture the message file lacks, and
        # which marks none Neutral (the mark is in lower case), gets the
        # neutral file's first culture, German, not its English one.
        _, report = run_json("--lcid", "0411", fixture("attribute-case.xml"), fixture("neutral-file-first.xml"))
        self.assertEqual(report["user"]["choice"], "neutral-file-first")
        self.assertEqual(report["box"]["MsgBoxTitle"], "Deutsch")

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

    def test_the_sarif_log_of_every_fixture_is_valid_against_the_published_schema(self):
        self.assertTrue(SARIF_PACKAGE and os.path.isdir(SARIF_PACKAGE),
                        "the SARIF schema's npm package is not installed (tools/install-deps.sh)")
        with tempfile.TemporaryDirectory() as folder:
            logs = []
            for name, status, expected in self.ROWS:
                got_status, out, _ = run("--sarif", "--lcid", "0409", fixture(name), fixture("clean.xml"))
                self.assertEqual(got_status, status, name)
                log = json.loads(out)
                self.assertEqual(log["runs"][0]["columnKind"], "unicodeCodePoints")
                results = log["runs"][0]["results"]
                rules = log["runs"][0]["tool"]["driver"]["rules"]
                self.assertEqual([(r["ruleId"], r["level"]) for r in results if r.get("locations")],
                                 [(code, severity) for _, _, code, severity, _, _ in expected], name)
                for result in results:
                    self.assertEqual(rules[result["ruleIndex"]]["id"], result["ruleId"])
                logs.append(os.path.join(folder, name + ".sarif"))
                with open(logs[-1], "w", encoding="utf-8") as f:
                    f.write(out)
            done = subprocess.run(["node", VALIDATOR, SARIF_PACKAGE, *logs], capture_output=True, timeout=120)
            self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
            # The validator does refuse what the schema does not allow.
            with open(logs[0], encoding="utf-8") as f:
                broken = json.load(f)
            broken["runs"][0]["results"] = [{"level": "fatal", "message": {"text": "x"}}]
            with open(logs[0], "w", encoding="utf-8") as f:
                json.dump(broken, f)
            done = subprocess.run(["node", VALIDATOR, SARIF_PACKAGE, logs[0]], capture_output=True, timeout=120)
            self.assertEqual(done.returncode, 1)

    def test_a_location_points_at_the_element_in_a_file_read_from_standard_input(self):
        with open(fixture("culture-misnamed.xml"), "rb") as f:
            done = subprocess.run([CHECKER, "-", fixture("clean.xml")], input=f.read(), capture_output=True,
                                  env=ENV, timeout=60)
        self.assertEqual(done.returncode, 1)
        self.assertIn("-:4:3: error: ", done.stdout.decode())
        self.assertIn("[culture-misnamed]", done.stdout.decode())


class UserBoxes(unittest.TestCase):
    def test_previews_do_not_depend_on_the_checkers_own_locale(self):
        examples = os.path.join(FIXTURES, "..", "..", "..", "examples", "messages")
        files = [os.path.join(examples, "messages.xml"), os.path.join(examples, "messages-neutral.xml")]
        rows = [("040C", "fr_FR.UTF-8", "\u00e9"), ("0411", "ja_JP.UTF-8", "\u30d5\u30a1\u30a4\u30eb")]
        for lcid, locale, sample in rows:
            with self.subTest(lcid=lcid):
                _, empty = run_json("--lcid", lcid, *files, env={"PATH": "/usr/bin:/bin"})
                _, local = run_json("--locale", locale, *files, env=dict(ENV, LC_ALL=locale))
                self.assertEqual(empty["box"], local["box"])
                self.assertIn(sample, empty["box"]["ErrVSTNoSupportFile"])
                # A terminal that shows no UTF-8 gets escapes, never "?".
                status, human, _ = run("--lcid", lcid, *files, env={"PATH": "/usr/bin:/bin"})
                self.assertEqual(status, 0)
                self.assertNotIn("?", human.split("user 0x")[1].split("\n")[3])
                self.assertIn("\\u{", human)

    def test_a_code_set_that_lacks_characters_names_them_as_the_preview_shows_them(self):
        with tempfile.TemporaryDirectory() as folder:
            made = subprocess.run(["localedef", "-i", "de_DE", "-f", "ISO-8859-1",
                                   os.path.join(folder, "de_DE.ISO-8859-1")], capture_output=True)
            self.assertIn(made.returncode, (0, 1), made.stderr)  # 1: made, with warnings
            with open(fixture("clean.xml"), "rb") as f:
                clean = f.read()
            with open(os.path.join(folder, "cs.xml"), "wb") as f:
                f.write(clean.replace(b"<MsgBoxTitle>Deutsch",
                                      "<MsgBoxTitle>\u201eDeutsch\u201c \u2013 5 \u20ac \u00fc".encode()))
            env = dict(ENV, LOCPATH=folder)
            status, report = run_json("--locale", "de_DE.ISO-8859-1", os.path.join(folder, "cs.xml"), env=env)
            self.assertEqual(status, 1)
            self.assertEqual(report["box"]["MsgBoxTitle"], "?Deutsch? ? 5 ? \u00fc")
            lacks = [f for f in report["findings"] if f["code"] == "code-set-lacks"]
            self.assertEqual([(f["culture"], f["severity"], f["line"]) for f in lacks], [(2, "warning", 4)])
            self.assertIn('"\u201e\u201c\u2013\u20ac"', lacks[0]["text"])
            self.assertIn("ISO-8859-1", lacks[0]["text"])
            # A UTF-8 user loses nothing.
            _, report = run_json("--locale", "de_DE.UTF-8", os.path.join(folder, "cs.xml"))
            self.assertNotIn("code-set-lacks", [f["code"] for f in report["findings"]])

    def test_a_locale_this_machine_cannot_use_is_an_error_that_names_it(self):
        status, out, err = run("--locale", "pt_BR.NOT-A-CODESET", fixture("clean.xml"))
        self.assertEqual((status, out), (3, ""))
        self.assertIn("pt_BR.NOT-A-CODESET", err)

    def test_msgboxok_is_carried_not_shown(self):
        _, report = run_json("--lcid", "0409", fixture("carried-key-absent.xml"))
        self.assertNotIn("MsgBoxOK", report["box"])
        self.assertEqual(report["carried"], {"MsgBoxOK": "OK"})

    def test_users_lists_which_culture_every_known_locale_gets(self):
        status, report = run_json("--users", fixture("lcid-decimal.xml"), fixture("clean.xml"))
        self.assertEqual(status, 1)
        groups = {(g["culture"], g["choice"]): g["locales"] for g in report["users"]}
        # 1031 is no LCID: German users fall to the neutral culture with the others.
        self.assertIn("en-US", groups[(1, "user-lcid")])
        self.assertIn("de-DE", groups[(1, "neutral-mark")])
        self.assertIn("fr-CA", groups[(1, "neutral-mark")])
        self.assertEqual(sorted(groups), [(1, "neutral-mark"), (1, "user-lcid")])
        status, human, _ = run("--users", fixture("lcid-decimal.xml"), fixture("clean.xml"))
        self.assertIn("lcid-decimal.xml culture 1 (marked Neutral):", human)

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
        rows = [("de_DE.UTF-8", "0x0407"), ("ja_JP.UTF-8", "0x0411"), ("C", "0x007F")]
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
            status, report = run_json("--lcid", "0407", env=env)
            self.assertEqual(status, 1)
            self.assertEqual([f["read"] for f in report["files"]], [True, True])
            self.assertEqual(findings(report), [("message", 2, "lcid-unassigned"), ("user", None, "user-no-culture")])
            # One path in every member, as this OS opens it.
            message = os.path.join(os.path.dirname(FIXTURES), "fixtures", "lcid-decimal.xml")
            self.assertEqual(report["files"][0]["path"], message)
            self.assertEqual(report["findings"][0]["path"], message)
            self.assertEqual(report["user"]["file"], message)

            env["TELLAN_REGISTRY_FILE"] = os.path.join(folder, "none.reg")
            status, report = run_json(env=env)
            self.assertEqual(status, 2)
            self.assertEqual(findings(report), [("message", None, "not-named"), ("neutral", None, "not-named")])


class Usage(unittest.TestCase):
    def test_usage_errors_exit_3_with_a_message(self):
        rows = [["--lcid", "zz"], ["--lcid"], ["--lcid", "123456789"], ["--lcid", "0407", "--locale", "de_DE"],
                ["--bogus"], ["a.xml", "b.xml", "c.xml"], ["--locale="],
                ["--json", "--sarif"], ["-", "-"]]
        for args in rows:
            with self.subTest(args=args):
                status, out, err = run(*args)
                self.assertEqual(status, 3)
                self.assertEqual(out, "")
                self.assertIn("usage: tellan-msgcheck", err)

    def test_help_names_every_option_exit_status_and_finding(self):
        status, out, _ = run("--help")
        self.assertEqual(status, 0)
        self.assertIn("usage: tellan-msgcheck", out)
        for option in ("--lcid", "--locale", "--users", "--json", "--sarif", "--version"):
            self.assertIn(option, out)
        # Every code the fixture table and the other tests meet.
        codes = {code for _, _, rows in FixtureTable.ROWS for _, _, code, _, _, _ in rows}
        codes |= {"missing", "not-a-file", "too-large", "not-named", "user-no-culture", "user-built-in"}
        for code in codes:
            self.assertRegex(out, r"\n  (error|warning|note) +%s " % code)

    def test_version(self):
        status, out, _ = run("--version")
        self.assertEqual(status, 0)
        self.assertRegex(out, r"^tellan-msgcheck \d+\.\d+\.\d+\n$")


if __name__ == "__main__":
    CHECKER, FIXTURES = sys.argv[1], os.path.abspath(sys.argv[2])
    SARIF_PACKAGE = sys.argv[3] if len(sys.argv) > 3 else None
    unittest.main(argv=sys.argv[:1], verbosity=2)
