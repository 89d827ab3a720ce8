#!/usr/bin/env python3
"""tellan-msgcheck --render as a CI job runs it, on the display it is given
(the test command runs it under xvfb-run): the pictures of every box of each
culture, named by LCID and key, drawn by the desktop box's code; the
characters no font of the box draws as located findings; and the exit
status 3 without a display or a place for the pictures.

usage: msgcheck_render_test.py CHECKER FIXTURES_DIR MESSAGES_DIR
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

CHECKER = None
FIXTURES = None
MESSAGES = None
SHOWN_KEYS = ("ErrVSTNoSupportFile", "ErrVSTIncNoSupportFile", "ErrVSTCreateLib")


def run(*args, env=None):
    done = subprocess.run([CHECKER, *args], capture_output=True, timeout=120,
                          env=env or dict(os.environ, LC_ALL="C.UTF-8"))
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def run_json(*args, env=None):
    status, out, err = run("--json", *args, env=env)
    report = json.loads(out)
    assert report["exitStatus"] == status, (report, status, err)
    return status, report


def distinct_colours(path):
    with Image.open(path) as picture:
        return len(picture.convert("RGB").getcolors(maxcolors=1 << 16) or range(1 << 16))


class Pictures(unittest.TestCase):
    def test_shipped_cultures_each_box_drawn_and_named(self):
        with tempfile.TemporaryDirectory() as folder:
            out_dir = os.path.join(folder, "new", "pictures")  # made when missing
            # In the C locale: the pictures are a desktop user's, whatever the checker's.
            status, report = run_json("--render=" + out_dir,
                                      os.path.join(MESSAGES, "messages.xml"),
                                      os.path.join(MESSAGES, "messages-neutral.xml"),
                                      env=dict(os.environ, LC_ALL="C"))
            # Every shipped culture, Japanese too, is drawn without a missing glyph.
            self.assertEqual(status, 0, report["findings"])
            names = sorted("%s-%s.png" % (lcid, key) for lcid in ("0407", "0409", "040C", "0411")
                           for key in SHOWN_KEYS)
            self.assertEqual(sorted(os.listdir(out_dir)), names)
            self.assertEqual(sorted(os.path.basename(p["path"]) for p in report["pictures"]), names)
            sizes = {}
            for picture in report["pictures"]:
                self.assertEqual(os.path.basename(picture["path"]),
                                 "%s-%s.png" % (picture["lcid"][2:], picture["key"]))
                with Image.open(picture["path"]) as image:
                    self.assertEqual(image.format, "PNG")
                    sizes[(picture["lcid"], picture["key"])] = image.size
                # A drawn box, not an empty surface: icon, text and button.
                self.assertGreater(distinct_colours(picture["path"]), 16, picture)
            # The long texts make wider or taller boxes than the one-line one.
            for lcid in ("0x0409", "0x0407", "0x040C", "0x0411"):
                small = sizes[(lcid, "ErrVSTCreateLib")]
                large = sizes[(lcid, "ErrVSTNoSupportFile")]
                self.assertGreater(large[0] * large[1], small[0] * small[1], lcid)

    def test_glyphs_no_font_draws_are_located_findings(self):
        fixture = os.path.join(FIXTURES, "render-glyphs.xml")
        with tempfile.TemporaryDirectory() as folder:
            status, report = run_json("--render=" + folder, fixture)
            self.assertEqual(status, 1)
            glyphs = [(f["line"], f["column"], f["severity"], f["culture"], f["text"])
                      for f in report["findings"] if f["code"] == "glyph-missing"]
            # The title (once, though three boxes show it) and the text with
            # U+0378 and U+0379, each named once; the French culture's accents
            # and quote draw; the second 040C culture is never chosen, so never
            # drawn.
            self.assertEqual([g[:4] for g in glyphs],
                             [(4, 5, "warning", 1), (8, 5, "warning", 1)])
            self.assertIn('MsgBoxTitle holds "\u0378"', glyphs[0][4])
            self.assertIn('ErrVSTCreateLib holds "\u0378\u0379"', glyphs[1][4])
            self.assertEqual(len(report["pictures"]), 6)
            self.assertEqual({p["culture"] for p in report["pictures"]}, {1, 2})
            # The compiler form editors read, and the rule switch.
            _, out, _ = run("--render=" + folder, fixture)
            self.assertIn(fixture + ":8:5: warning: ErrVSTCreateLib holds", out)
            self.assertTrue(out.rstrip().endswith("exit status 1: the files read, but users lose "
                                                  "texts or see what was not meant"), out)
            status, report = run_json("--render=" + folder, "--disable=glyph-missing,code-page-lacks",
                                      "--disable=key-absent,lcid-duplicate", fixture)
            self.assertEqual((status, report["findings"]), (0, []))


class Refusals(unittest.TestCase):
    def test_exit_3_with_a_reason_and_no_report(self):
        shipped = os.path.join(MESSAGES, "messages.xml")
        no_display = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        no_display["LC_ALL"] = "C.UTF-8"
        with tempfile.TemporaryDirectory() as folder:
            a_file = os.path.join(folder, "file")
            open(a_file, "w").close()
            rows = [
                (["--render=" + folder, shipped], no_display, "needs a display"),
                (["--json", "--render=" + os.path.join(a_file, "pictures"), shipped], None,
                 "cannot be made"),
                (["--render=", shipped], None, "--render needs a folder"),
            ]
            for args, env, reason in rows:
                with self.subTest(args=args):
                    status, out, err = run(*args, env=env)
                    self.assertEqual(status, 3)
                    self.assertEqual(out, "")
                    self.assertIn(reason, err)
            self.assertEqual(os.listdir(folder), ["file"])

    def test_help_names_the_option_and_the_finding(self):
        _, out, _ = run("--help")
        self.assertIn("--render=DIR", out)
        self.assertRegex(out, r"\n  warning +glyph-missing ")


if __name__ == "__main__":
    CHECKER, FIXTURES, MESSAGES = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main()
