#!/usr/bin/env python3
"""The Linux program beside Windows' own answer, under Wine.

  compare_with_windows.py locales --linux TOOL --windows EXE --wine WINE [--supported FILE]
                                  [--aliases FILE]
      Every locale glibc ships and every alias of its locale.alias: the
      Windows locale name and identifier the Linux program gives it, against
      LocaleNameToLCID of the same name; the ANSI code page that the checker
      of message files predicts for the identifier, against GetLocaleInfoW's
      LOCALE_IDEFAULTANSICODEPAGE; and each alias mapped as the name this
      machine's alias file gives for it.
  compare_with_windows.py reg --linux TOOL --windows EXE --wine WINE
      A table of .reg files: what `reg import` puts into the registry,
      against what the Linux settings store reads from the same bytes.

WINEPREFIX comes from the environment. Exits 1 on any difference that is not
listed below as known.
"""
import argparse
import pathlib
import subprocess
import sys
import tempfile

# Where Wine's answer is not Microsoft's (Wine 8.0, LocaleNameToLCID with
# LOCALE_ALLOW_NEUTRAL_NAMES). Each row must still differ as written, so that
# the list does not outlive the difference.
WINE_DIFFERS = {
    # Wine takes ckb (Central Kurdish) as an alias of Microsoft's ku-Arab-IQ
    # and answers with its LCID and a flag bit; [MS-LCID] lists no ckb name.
    "ckb-IQ": 0x80000492,
    # Wine knows these without an LCID but sets a flag bit on the 0x1000
    # that Windows answers for such a name.
    "doi-IN": 0x80001000,
    "ks-IN": 0x80001000,
}

# Windows' answers for a name it has no LCID for: 0 (unknown name) or
# LOCALE_CUSTOM_UNSPECIFIED (a locale without an LCID). A user whose locale
# is such a name gets LOCALE_CUSTOM_USER_DEFAULT.
NO_LCID = {0x0000, 0x1000}
CUSTOM_USER_DEFAULT = 0x0C00


def run(command, **options):
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        sys.exit(f"{command[0]} failed ({result.returncode}): {result.stderr}")
    return result.stdout.replace("\r", "")


def glibc_aliases(path):
    """The aliases of glibc's alias file and the names they stand for, read
    as setlocale reads the file."""
    aliases = {}
    for line in pathlib.Path(path).read_text(encoding="ascii").splitlines():
        fields = line.split()
        if len(fields) >= 2 and not fields[0].startswith("#"):
            aliases.setdefault(fields[0], fields[1])
    return aliases


def compare_locales(args):
    supported = pathlib.Path(args.supported)
    aliases = glibc_aliases(args.aliases)
    with tempfile.TemporaryDirectory() as folder:
        names = pathlib.Path(folder) / "supported.txt"
        # C.UTF-8 is the C locale, not a language; its identifier is tested
        # with the other POSIX locales.
        names.write_text("".join(line for line in supported.read_text().splitlines(True)
                                 if not line.startswith(("C.", "C ", "POSIX"))) +
                         "".join(f"{alias}\n{name}\n" for alias, name in aliases.items()))
        linux = [line.split() for line in run([args.linux, "locales", str(names)]).splitlines()]
        windows_names = pathlib.Path(folder) / "windows-names.txt"
        windows_names.write_text("".join(sorted({f"{row[1]}\n" for row in linux})))
        windows = {fields[0]: fields[1:] for fields in
                   (line.split() for line in run(args.wine + [args.windows, str(windows_names)]).splitlines())}

    failures, known, code_pages = [], [], set()
    for posix, name, lcid, code_page in linux:
        ours = int(lcid, 16)
        answer = int(windows[name][0], 16)
        if name in WINE_DIFFERS:
            if answer != WINE_DIFFERS[name]:
                failures.append(f"{posix}: {name}: Wine now answers 0x{answer:04X}; update the list")
            elif ours != CUSTOM_USER_DEFAULT:
                failures.append(f"{posix}: {name}: 0x{ours:04X}, Microsoft lists no LCID for it")
            else:
                known.append(name)
            continue
        expected = CUSTOM_USER_DEFAULT if answer in NO_LCID else answer
        if ours != expected:
            failures.append(f"{posix}: {name} is 0x{ours:04X} on Linux, 0x{answer:04X} by LocaleNameToLCID")
        elif answer not in NO_LCID:
            windows_code_page = int(windows[name][1])
            if int(code_page) != windows_code_page:
                failures.append(f"{posix}: 0x{ours:04X} ({name}): the checker predicts ANSI code page "
                                f"{code_page}, Windows gives {windows_code_page}")
            code_pages.add(ours)
    # Each alias as the name it stands for: this machine's alias file against
    # the table generated into the program.
    answers = {row[0]: (row[1], row[2]) for row in linux}
    for alias, name in aliases.items():
        if answers[alias] != answers[name]:
            failures.append(f"alias {alias}: {' '.join(answers[alias])}, but {name} is {' '.join(answers[name])}")
    unused = set(WINE_DIFFERS) - {row[1] for row in linux}
    failures += [f"{name}: listed as a Wine difference but no glibc locale maps to it" for name in sorted(unused)]
    print(f"{len(linux)} glibc locales and aliases ({len(aliases)} aliases), {len(windows)} Windows names; "
          f"{len(set(known))} names left to the list of Wine's differences; the ANSI code pages of "
          f"{len(code_pages)} identifiers compared")
    return failures


# The .reg table: (case, header and encoding, lines below the key, values the
# Linux store reads and the importer does not). Each case has a key of its own.
REG_CASES = [
    ("comment_after_string", "utf16", [
        '"A"="m.xml" ; note', '"B"="m.xml";note', '"C"="a;b" ;c', '@="d"\t; n', '"E"="v";']),
    ("comment_after_dword_and_bytes", "utf16", [
        '"D"=dword:00000001;x', '"E"=hex:41,42 ; n', '"F"=hex(7):41,00,00,00,00,00 ; m', '"G"=dword:2 ']),
    ("comment_after_key_line", "utf16-key-comment", ['"A"="v"']),
    ("comment_after_continuing_backslash", "utf16", [
        '"S"=hex(1):41,00,\\;note', '  42,00,00,00', '"T"=hex(1):41,00,\\ ; note', '  42,00,00,00']),
    ("blank_lines_in_continued_value", "utf16", [
        '"S"=hex(1):41,00,\\', '', ' \t', '  42,00,00,00', '"N"="next"']),
    ("comment_lines_in_continued_value", "utf16", [
        '"B"=hex:41,\\', '  ; c', '', '  42,\\;d', '  43 ; e']),
    ("continued_after_hex_prefix", "utf16", ['"B"=hex:\\', '  41', '"C"=hex(3):\\', '  42,43']),
    ("file_ends_after_backslash", "utf16", ['"A"="a"', '"B"=hex:41,\\', '']),
    ("refused_by_both", "utf16", [
        '"Ok"="yes"', '"X"="v" x', '"Y"="v"#x', '"B"=hex:41,\\ x', '  42', '"C"=hex:41\\', '  42',
        '"D"=dword:00000001 x', '"H"=hex:41,\\', '  #x', '  42', '"Last"="seen"']),
    ("forms_read_before", "utf16", [
        '"P"="C:\\\\P\\\\\\"q\\""', '"W" = "v"  ', '"R"="old"', '"R"="new"', '"Gone"="x"', '"Gone"=-',
        '"L"=hex(3):41,42,\\', '  43,\\', '  44', '"Z"=hex(2):25,00,50,00,25,00,00,00']),
    ("regedit4_plain_bytes", "regedit4", [
        '"A"="v" ; c', '"D"=dword:2 ;x', '"B"=hex:01,\\;c', '', ' 02']),
    ("regedit4_string_types_in_hex", "regedit4", [
        '"E"=hex(2):25,50,25,00', '"S"=hex(1):43,3a,\\', '  5c,00', '"M"=hex(7):61,00,62,00,00']),
    # Not compared: string types in hex in a version 5.00 file that is not
    # UTF-16. Wine's importer reads their bytes in the code page; the Linux
    # store reads them as the UTF-16LE that Windows exports, so that an
    # export converted to UTF-8 for editing keeps its values.
    ("version5_plain_bytes", "v5-bytes", ['"A"="text" ;c', '"B"=hex:01,02;c']),
    # Kept from before: the Linux store reads these, regedit's importer not.
    ("linux_reads_more", "utf16", ['"G"=hex:41 , 42', '"H"=hex:41,\\', '"N"="n"'],),
]
LINUX_ONLY = {"linux_reads_more": {"g", "n"}}
KEY = "Software\\TellanOracle\\"


def reg_bytes(case, kind, lines):
    header = "REGEDIT4" if kind == "regedit4" else "Windows Registry Editor Version 5.00"
    key = f"[HKEY_LOCAL_MACHINE\\{KEY}{case}]" + (" ; the key" if kind.endswith("key-comment") else "")
    text = "\r\n".join([header, "", key] + lines) + "\r\n"
    if kind.startswith("utf16"):
        return b"\xff\xfe" + text.encode("utf-16-le")
    return text.encode("ascii")


def parse_listing(text):
    listing, label = {}, None
    for line in text.splitlines():
        if line.startswith("[") and line.endswith("]"):
            label = pathlib.Path(line[1:-1]).stem
            listing[label] = {}
        elif line == "no key":
            listing[label] = None
        elif line:
            current = listing[label]
            name, kind, data = line.split("\t")
            current[name.lower()] = (int(kind), data)
    return listing


def compare_reg(args):
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        files = []
        batch = ["@echo off", f"reg delete HKLM\\{KEY.rstrip(chr(92))} /f >nul 2>&1"]
        for case, kind, lines in REG_CASES:
            path = folder / f"{case}.reg"
            path.write_bytes(reg_bytes(case, kind, lines))
            files.append(path)
            batch.append(f"reg import {path.name} >nul 2>&1")
        (folder / "import.bat").write_text("\r\n".join(batch) + "\r\n")
        run(args.wine + ["cmd", "/c", "import.bat"], cwd=folder)
        windows_args = []
        for case, _, _ in REG_CASES:
            windows_args += [case, KEY + case]
        windows = parse_listing(run(args.wine + [args.windows] + windows_args))
        linux_args = []
        for path in files:
            linux_args += [str(path), KEY + path.stem]
        linux = parse_listing(run([args.linux, "reg"] + linux_args))

    failures = []
    for case, _, _ in REG_CASES:
        ours, theirs = linux.get(case), windows.get(case)
        if ours is None or theirs is None:
            failures.append(f"{case}: key missing (Linux {ours is not None}, Windows {theirs is not None})")
            continue
        linux_only = LINUX_ONLY.get(case, set())
        for name in sorted(set(ours) | set(theirs)):
            if name in linux_only:
                if name in theirs or name not in ours:
                    failures.append(f"{case}: {name} is no longer read by Linux alone; update the list")
            elif ours.get(name) != theirs.get(name):
                failures.append(f"{case}: {name}: Linux {ours.get(name)}, reg import {theirs.get(name)}")
    print(f"{len(REG_CASES)} .reg files, {sum(len(v or {}) for v in windows.values())} values imported by reg")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=["locales", "reg"])
    parser.add_argument("--linux", required=True)
    parser.add_argument("--windows", required=True)
    parser.add_argument("--wine", required=True, nargs="+")
    parser.add_argument("--supported", default="/usr/share/i18n/SUPPORTED")
    parser.add_argument("--aliases", default="/usr/share/locale/locale.alias")
    args = parser.parse_args()
    failures = compare_locales(args) if args.what == "locales" else compare_reg(args)
    for failure in failures:
        print("DIFFERS:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
