#!/usr/bin/env python3
"""Every knob the tree reads has its row in docs/testing.md's table, and every
row names a knob the tree still reads.

A knob is a TELLAN_* name read as an environment variable (getenv or
GetEnvironmentVariable in C and C++, os.environ in Python, a $TELLAN_...
expansion in a shell script, $ENV{TELLAN_...} in CMake) or set from outside a
build as a CMake cache entry (option(), a CACHE set, or the result of a
find_* call, which -D overrides). Header guards and compile definitions are
the code's own, not knobs. The table is the one under the heading "Knobs"
whose first column names each knob in backticks (a few in one row where they
go together).
  check_knobs.py [ROOT]   exits 1 and names each knob missing or stale
"""
import os
import re
import subprocess
import sys

NAME = r'(?:TELLAN|VSLIB)_[A-Z0-9_]+'
# Per kind of file: the patterns whose first group is a knob read there.
READS = {
    'c': [re.compile(r'(?:getenv|GetEnvironmentVariable[AW]?)\s*\(\s*L?"(' + NAME + ')"'),
          # Names handed to a reader of the environment through a table or a
          # variable: a string literal that is nothing but the name.
          re.compile(r'"(' + NAME + r')"')],
    'python': [re.compile(r'''['"](''' + NAME + r''')['"]'''),
               re.compile(r'\b(' + NAME + r')=')],
    'shell': [re.compile(r'\$\{?(' + NAME + r')\b')],
    'cmake': [re.compile(r'\$ENV\{(' + NAME + r')\}'),
              re.compile(r'\boption\(\s*(' + NAME + r')\b'),
              re.compile(r'\bset\(\s*(' + NAME + r')\b[^)]*\bCACHE\b'),
              re.compile(r'\bfind_(?:program|path|library|file)\(\s*(' + NAME + r')\b')],
}
# A row's first cell: one knob, or a few that go together, each in backticks.
ROW = re.compile(r'^\|([^|]*)\|')
CELL_NAME = re.compile(r'`(' + NAME + r')`')


def kind_of(path, first_line):
    if path.endswith(('.c', '.cpp', '.h', '.rc')):
        return 'c'
    if path.endswith('.py') or (first_line.startswith('#!') and 'python' in first_line):
        return 'python'
    if path.endswith('.cmake') or os.path.basename(path) == 'CMakeLists.txt':
        return 'cmake'
    if path.endswith('.sh') or (first_line.startswith('#!') and re.search(r'\b(ba|da)?sh\b', first_line)):
        return 'shell'
    return None


def knobs_read(root):
    files = subprocess.run(['git', '-C', root, 'ls-files', '-z'], check=True,
                           capture_output=True).stdout.decode().split('\0')
    found = {}
    for path in filter(None, files):
        full = os.path.join(root, path)
        if not os.path.isfile(full):
            continue
        with open(full, encoding='utf-8', errors='replace') as f:
            text = f.read()
        kind = kind_of(path, text.split('\n', 1)[0])
        for pattern in READS.get(kind, ()):
            for match in pattern.finditer(text):
                found.setdefault(match.group(1), path)
    return found


def knobs_documented(page):
    rows, inside = set(), False
    with open(page, encoding='utf-8') as f:
        for line in f:
            if line.startswith('#'):
                inside = line.lstrip('#').strip() == 'Knobs'
            elif inside:
                match = ROW.match(line)
                if match:
                    rows.update(CELL_NAME.findall(match.group(1)))
    return rows


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
    page = os.path.join(root, 'docs', 'testing.md')
    read, documented = knobs_read(root), knobs_documented(page)
    problems = 0
    for name in sorted(set(read) - documented):
        print(f'{read[name]}: {name} is read but has no row in docs/testing.md#knobs')
        problems += 1
    for name in sorted(documented - set(read)):
        print(f'docs/testing.md: {name} has a row but nothing reads it')
        problems += 1
    if not documented:
        print('docs/testing.md: no table under a heading "Knobs"')
        problems += 1
    if problems:
        return 1
    print(f'ok: {len(read)} knobs, each with its row in docs/testing.md#knobs')
    return 0


if __name__ == '__main__':
    sys.exit(main())
