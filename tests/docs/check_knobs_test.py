#!/usr/bin/env python3
"""The knob check finds a knob read in each kind of file, fails on a knob
without its row and on a row without its knob, and takes header guards and
compile definitions for what they are."""
import os
import subprocess
import sys
import tempfile
import unittest

# The fixtures name their knobs KNOB_..., written out as the project's own
# prefix, so that the tree's check does not take them for this tree's.
PREFIX = 'TELL' + 'AN_'


def real(text):
    return text.replace('KNOB_', PREFIX)

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_knobs.py')

TREE = {
    'run.sh': '#!/bin/sh\necho "${KNOB_SHELL:-x}"\n',
    'tools/run': '#!/usr/bin/env bash\necho $KNOB_NO_SUFFIX\n',
    'a.cpp': ('#ifndef KNOB_A_H\n#define KNOB_A_H\n#include <cstdlib>\n'
              'const char* p = std::getenv("KNOB_C");\nint v = KNOB_DEFINED_BY_CMAKE;\n#endif\n'),
    'b.py': 'import os\nprint(os.environ.get("KNOB_PY"))\n',
    'CMakeLists.txt': ('option(KNOB_OPTION "x" OFF)\nfind_program(KNOB_TOOL gzip)\n'
                       'set(KNOB_PLAIN 1)\ntarget_compile_definitions(t PRIVATE KNOB_DEFINED_BY_CMAKE=1)\n'),
}
KNOBS = ['KNOB_SHELL', 'KNOB_NO_SUFFIX', 'KNOB_C', 'KNOB_PY', 'KNOB_OPTION', 'KNOB_TOOL']


def check(rows):
    table = '# Testing\n\n## Knobs\n\n| knob | what |\n| --- | --- |\n' + ''.join(
        '| ' + ', '.join(f'`{name}`' for name in row) + ' | x |\n' for row in rows) + '\n## After\n'
    with tempfile.TemporaryDirectory() as top:
        for path, text in dict(TREE, **{'docs/testing.md': table}).items():
            os.makedirs(os.path.join(top, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(top, path), 'w') as f:
                f.write(real(text))
        subprocess.run(['git', 'init', '-q', top], check=True)
        subprocess.run(['git', '-C', top, 'add', '-A'], check=True)
        done = subprocess.run([sys.executable, CHECKER, top], capture_output=True, text=True)
        return done.returncode, done.stdout.replace(PREFIX, 'KNOB_')


class CheckKnobsTest(unittest.TestCase):
    def test_every_kind_of_read_documented_passes(self):
        status, out = check([KNOBS[:2], KNOBS[2:]])
        self.assertEqual(status, 0, out)
        self.assertIn('6 knobs', out)

    def test_each_missing_row_is_named(self):
        for missing in KNOBS:
            with self.subTest(missing=missing):
                status, out = check([[name] for name in KNOBS if name != missing])
                self.assertEqual(status, 1)
                self.assertEqual(out.count('has no row'), 1, out)
                self.assertIn(missing, out)

    def test_a_row_nothing_reads_fails(self):
        for stale in ('KNOB_GONE', 'KNOB_A_H', 'KNOB_DEFINED_BY_CMAKE', 'KNOB_PLAIN'):
            with self.subTest(stale=stale):
                status, out = check([KNOBS, [stale]])
                self.assertEqual(status, 1)
                self.assertIn(f'{stale} has a row but nothing reads it', out)


if __name__ == '__main__':
    unittest.main()
