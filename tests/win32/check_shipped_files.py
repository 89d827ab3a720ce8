#!/usr/bin/python3
"""Checks the Windows files as they are shipped (the zip's folder, or an
install tree made with `cmake --install --strip`):

    check_shipped_files.py FOLDER VERSION

- every PE file (.exe, .dll) carries one version resource, its own: company
  ORDEX, product TELLAN, its own file name and a description no other file
  has, the version VERSION in the fixed part and in the texts, the copyright
  of packaging/copyright; nothing of a runtime's (winpthread's resource came
  along with the whole library once); the stand-in VSLIB.dll, and it alone,
  is marked a special build that says it is a stand-in;
- no PE file holds a debugging section (.debug_*): the files are stripped,
  and the strip kept the header's time stamp 0, so that the same sources
  give the same files;
- THIRD-PARTY-NOTICES.txt is there, with CR LF line ends, and gives the
  notices of the libraries linked into the files.
Exit status 0 when all holds, 1 with one line per fault otherwise.
"""
import os
import struct
import sys

import pe_resources

RT_VERSION = 16
VS_FF_SPECIALBUILD = 0x20
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NOTICES = "THIRD-PARTY-NOTICES.txt"
# What the notices must hold: one line of each licence's own text.
NOTICE_LINES = [
    "winpthreads",
    "Copyright (c) 2011-2016 mingw-w64 project",
    "GCC RUNTIME LIBRARY EXCEPTION",
    "Version 3.1, 31 March 2009",
    "stb_image",
    "The above copyright notice and this permission notice shall be",
]


def section_names(image):
    """The names of the sections; a long name (/N) is read from the COFF
    string table, where the linker puts .debug_info and its kind."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    sections, symbols_at, symbol_count, optional_size = struct.unpack_from("<2xH4xIIH", image, pe + 4)
    strings = symbols_at + 18 * symbol_count
    table = pe + 24 + optional_size
    names = []
    for i in range(sections):
        raw = image[table + 40 * i:table + 40 * i + 8].rstrip(b"\0")
        if raw.startswith(b"/") and symbols_at:
            start = strings + int(raw[1:])
            raw = image[start:image.index(b"\0", start)]
        names.append(raw.decode("latin-1"))
    return names


def version_blocks(data, at=0):
    """One block of a VS_VERSIONINFO tree: (key, value bytes, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    here = (key_end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[here:here + size]
    here = (here + size + 3) & ~3
    children = []
    while here < end:
        child = version_blocks(data, here)
        children.append(child)
        here = (here + struct.unpack_from("<H", data, here)[0] + 3) & ~3
    return key, value, children


def version_of(data):
    """The fixed version (four numbers) and the texts of every string table."""
    key, value, children = version_blocks(data)
    if key != "VS_VERSION_INFO" or struct.unpack_from("<I", value, 0)[0] != 0xFEEF04BD:
        raise ValueError("not a VS_VERSIONINFO")
    ms, ls = struct.unpack_from("<II", value, 8)
    fixed = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    mask, flags = struct.unpack_from("<II", value, 24)
    texts = {}
    for child_key, _, tables in children:
        if child_key != "StringFileInfo":
            continue
        for _, _, strings in tables:
            for name, text, _ in strings:
                texts[name] = text.decode("utf-16-le").rstrip("\0")
    return fixed, flags & mask, texts


def legal_copyright():
    """The product's copyright, as packaging/copyright gives it first."""
    with open(os.path.join(SOURCE_DIR, "packaging", "copyright")) as f:
        line = next(line for line in f if line.startswith("Copyright: "))
    return "Copyright (C) " + line[len("Copyright: "):].strip()


def check(folder, version):
    faults = []
    numbers = tuple(int(n) for n in version.split(".")) + (0,) * (4 - len(version.split(".")))
    descriptions = {}
    pe_files = []
    for directory, _, names in os.walk(folder):
        pe_files += [os.path.join(directory, n) for n in names if n.lower().endswith((".exe", ".dll"))]
    if not pe_files:
        faults.append("no PE file in %s" % folder)
    for path in sorted(pe_files):
        name = os.path.basename(path)
        with open(path, "rb") as f:
            image = f.read()
        debug = [s for s in section_names(image) if s.startswith(".debug")]
        if debug:
            faults.append("%s: debugging sections %s" % (name, ", ".join(debug)))
        pe = struct.unpack_from("<I", image, 0x3C)[0]
        stamp = struct.unpack_from("<I", image, pe + 8)[0]
        if stamp != 0:
            faults.append("%s: time stamp %d in the PE header, not 0" % (name, stamp))
        resources = pe_resources.resources_of_type(image, RT_VERSION)
        if len(resources) != 1:
            faults.append("%s: %d version resources, not one of its own" % (name, len(resources)))
            if not resources:
                continue
        for data in resources.values():
            fixed, flags, texts = version_of(data)
            expected = {"CompanyName": "ORDEX", "ProductName": "TELLAN", "OriginalFilename": name,
                        "FileVersion": version, "ProductVersion": version, "LegalCopyright": legal_copyright()}
            stand_in = name == "VSLIB.dll"
            special = texts.get("SpecialBuild", "")
            if stand_in != bool(flags & VS_FF_SPECIALBUILD) or stand_in != ("stand-in" in special.lower()):
                faults.append("%s: special build flag %s, SpecialBuild %r" % (name, bool(flags & VS_FF_SPECIALBUILD),
                                                                            special))
            if stand_in and "stand-in" not in texts.get("FileDescription", "").lower():
                faults.append("%s: the description does not say it is a stand-in" % name)
            for key, text in expected.items():
                if texts.get(key) != text:
                    faults.append("%s: %s is %r, not %r" % (name, key, texts.get(key), text))
            if fixed != numbers:
                faults.append("%s: fixed version %s, not %s" % (name, fixed, numbers))
            description = texts.get("FileDescription", "")
            if not description or description in descriptions:
                faults.append("%s: description %r is not its own (%s)"
                              % (name, description, descriptions.get(description, "empty")))
            descriptions[description] = name
    notices = os.path.join(folder, NOTICES)
    if not os.path.isfile(notices):
        faults.append("no %s" % NOTICES)
    else:
        with open(notices, "rb") as f:
            text = f.read()
        if text.count(b"\n") != text.count(b"\r\n"):
            faults.append("%s: not CR LF line ends" % NOTICES)
        for line in NOTICE_LINES:
            if line.encode() not in text:
                faults.append("%s lacks %r" % (NOTICES, line))
    return faults


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_shipped_files.py FOLDER VERSION")
    faults = check(sys.argv[1], sys.argv[2])
    for fault in faults:
        print("FAIL: " + fault)
    if faults:
        return 1
    print("ok: version resources, no debugging sections and notices in %s" % sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
