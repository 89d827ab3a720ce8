#!/usr/bin/env python3
"""tidy_units.py leaves out of the Windows configuration only the sources of
both builds that are platform-neutral, and never a header's Windows branch."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'tidy_units.py')

FILES = {
    'lib/Plain.h': 'int Plain();\n',
    'lib/Branchy.h': '#ifdef _WIN32\n#include <windows.h>\n#else\ntypedef int BOOL;\n#endif\n',
    'lib/Neutral.cpp': '#include "lib/Plain.h"\nint Plain() { return 1; }\n',
    'lib/OwnBranch.cpp': '#if defined(_WIN32)\nint x;\n#endif\n',
    'lib/NeedsBranchy.cpp': '#include "Branchy.h"\n',
    'lib/AlsoBranchy.cpp': '#include "lib/Branchy.h"\n',
    'win32/Only.cpp': '#include "lib/Plain.h"\n',
    'tests/Shared.cpp': '',
}


def run(linux, windows):
    with tempfile.TemporaryDirectory() as top:
        top = os.path.realpath(top)
        for name, text in FILES.items():
            os.makedirs(os.path.join(top, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(top, name), 'w') as f:
                f.write(text)

        def db(names):
            return [{'directory': top, 'file': os.path.join(top, n),
                     'command': 'g++ -fno-keep-inline-dllexport -c ' + n} for n in names]
        for path, names in (('linux.json', linux), ('windows.json', windows)):
            with open(os.path.join(top, path), 'w') as f:
                json.dump(db(names), f)
        out = os.path.join(top, 'out.json')
        done = subprocess.run([sys.executable, SCRIPT, top, os.path.join(top, 'linux.json'),
                               os.path.join(top, 'windows.json'), out],
                              check=True, capture_output=True, text=True)
        with open(out) as f:
            kept = json.load(f)
        printed = [os.path.relpath(line, top) for line in done.stdout.splitlines()]
        return printed, kept


class TidyUnitsTest(unittest.TestCase):
    def test_selection(self):
        shared = ['lib/Neutral.cpp', 'lib/OwnBranch.cpp', 'lib/NeedsBranchy.cpp', 'lib/AlsoBranchy.cpp',
                  'tests/Shared.cpp']
        printed, kept = run(shared, shared + ['win32/Only.cpp', 'win32/Only.cpp'])
        # Windows-only: always; a source testing a platform macro: always; of
        # two sources whose header has a Windows branch, the first reads it;
        # the neutral one and the tests' sources: never.
        self.assertEqual(printed, ['lib/OwnBranch.cpp', 'lib/NeedsBranchy.cpp', 'win32/Only.cpp'])
        # Both commands of a source of two targets stay, named once.
        self.assertEqual([os.path.basename(e['file']) for e in kept].count('Only.cpp'), 2)
        self.assertTrue(all('-fno-keep-inline-dllexport' not in e['command'] for e in kept))

    def test_header_branch_read_by_a_windows_only_source(self):
        # A Windows-only source reading the header already covers its branch.
        FILES['win32/Only.cpp'] = '#include "lib/Branchy.h"\n'
        try:
            printed, _ = run(['lib/NeedsBranchy.cpp'], ['lib/NeedsBranchy.cpp', 'win32/Only.cpp'])
        finally:
            FILES['win32/Only.cpp'] = '#include "lib/Plain.h"\n'
        self.assertEqual(printed, ['win32/Only.cpp'])


if __name__ == '__main__':
    unittest.main()
