#!/usr/bin/env python3
"""The units clang-tidy reads in the Windows configuration, so that a source
both builds compile is read once where once tells as much as twice.

A unit of both builds is read in the Linux configuration only when it is
platform-neutral: its own text tests no platform macro, and every header of
the project it includes (followed through the project's quoted includes) that
does test one is also included by a unit read in the Windows configuration,
so that the header's Windows branch is read there. Every other unit of the
Windows build is read in its configuration as before.
  tidy_units.py ROOT LINUX_DB WINDOWS_DB OUT_DB
writes the Windows units to read to OUT_DB (a compilation database, without
GCC's options that clang does not know) and prints each path once, a line each.
"""
import json
import os
import re
import sys

PLATFORM = re.compile(r'^\s*#\s*(?:if|ifdef|ifndef|elif)\b.*\b(?:_WIN32|_WIN64|WIN32|__MINGW32__|__MINGW64__|'
                      r'_MSC_VER|__linux__|__unix__|__APPLE__)\b', re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


class Tree:
    def __init__(self, root):
        self.root = root
        self.texts = {}

    def text(self, path):
        if path not in self.texts:
            try:
                with open(path, encoding='utf-8', errors='replace') as f:
                    self.texts[path] = f.read()
            except OSError:
                self.texts[path] = ''
        return self.texts[path]

    def resolve(self, name, including):
        for folder in (os.path.dirname(including), self.root):
            candidate = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(candidate):
                return candidate
        return None

    def headers(self, unit):
        """The project's headers the unit includes, directly or not."""
        seen, todo = set(), [unit]
        while todo:
            current = todo.pop()
            for name in INCLUDE.findall(self.text(current)):
                header = self.resolve(name, current)
                if header and header not in seen and header.startswith(self.root + os.sep):
                    seen.add(header)
                    todo.append(header)
        return seen

    def tests_platform(self, path):
        return bool(PLATFORM.search(self.text(path)))


def windows_units(root, linux_db, windows_db):
    """The entries of the Windows database to read, in its order."""
    tree = Tree(root)
    linux = {entry['file'] for entry in linux_db}
    own = [entry for entry in windows_db
           if entry['file'].startswith(root + '/') and entry['file'].endswith('.cpp')
           and not entry['file'].startswith((root + '/tests/', root + '/examples/'))]
    read = [entry for entry in own if entry['file'] not in linux or tree.tests_platform(entry['file'])]
    candidates = [entry for entry in own if entry not in read]
    covered = set()
    for entry in read:
        covered |= tree.headers(entry['file'])
    # A candidate whose conditional headers no unit read so far covers is read
    # itself, and then covers them for the candidates after it.
    for entry in candidates:
        branches = {h for h in tree.headers(entry['file']) if tree.tests_platform(h)}
        if not branches <= covered:
            read.append(entry)
            covered |= tree.headers(entry['file'])
    order = {entry['file']: index for index, entry in enumerate(own)}
    return sorted(read, key=lambda entry: order[entry['file']])


def main():
    root, linux_path, windows_path, out_path = sys.argv[1:5]
    root = os.path.realpath(root)
    with open(linux_path) as f:
        linux_db = json.load(f)
    with open(windows_path) as f:
        windows_db = json.load(f)
    kept = windows_units(root, linux_db, windows_db)
    # clang-tidy reads a file once per command the database holds for it (a
    # source of two targets): each is named once.
    named = set()
    for entry in kept:
        entry['command'] = entry['command'].replace(' -fno-keep-inline-dllexport', '')
        if entry['file'] not in named:
            named.add(entry['file'])
            print(entry['file'])
    with open(out_path, 'w') as f:
        json.dump(kept, f)


if __name__ == '__main__':
    main()
