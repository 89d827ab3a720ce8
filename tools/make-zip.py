#!/usr/bin/env python3
"""Zips a folder so that the same files give the same bytes:
    make-zip.py FOLDER ZIP
The members are the files below FOLDER, named with FOLDER's own name first
(tellan-1.0.0-win32/tellan.exe), in byte order of their names, every one
with the time SOURCE_DATE_EPOCH (UTC; the file system's times, the time zone
and the order of the folder listing play no part) and mode 0644, or 0755
for programs. No extra fields, no comment."""
import os
import stat
import sys
import time
import zipfile

# The earliest time a zip member can carry.
ZIP_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC


def member_time():
    value = os.environ.get("SOURCE_DATE_EPOCH")
    if value is None:
        sys.exit("make-zip.py: SOURCE_DATE_EPOCH is not set")
    try:
        seconds = int(value)
    except ValueError:
        sys.exit(f"make-zip.py: SOURCE_DATE_EPOCH is not a number: {value!r}")
    # A zip time has a resolution of two seconds.
    return time.gmtime(max(seconds, ZIP_EPOCH))[:6]


def files_below(folder):
    found = []
    for directory, subfolders, names in os.walk(folder):
        subfolders.sort()
        for name in names:
            path = os.path.join(directory, name)
            found.append(os.path.relpath(path, folder).replace(os.sep, "/"))
    return sorted(found, key=lambda name: name.encode())


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make-zip.py FOLDER ZIP")
    folder, target = os.path.abspath(sys.argv[1]), sys.argv[2]
    top = os.path.basename(folder)
    date_time = member_time()
    partial = target + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in files_below(folder):
            path = os.path.join(folder, name)
            info = zipfile.ZipInfo(f"{top}/{name}", date_time)
            info.create_system = 3  # Unix, so that the modes below count
            executable = os.stat(path).st_mode & stat.S_IXUSR
            info.external_attr = (stat.S_IFREG | (0o755 if executable else 0o644)) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)
    os.replace(partial, target)


if __name__ == "__main__":
    main()
