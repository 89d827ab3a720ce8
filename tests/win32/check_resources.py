#!/usr/bin/python3
"""Reads the host dialog's template and the application icon back from a
built tellan.exe and checks every detail the program promises of them:

    check_resources.py <tellan.exe>

- dialog 102: an extended template (DIALOGEX) with style 0x90C000C8
  (WS_POPUP, WS_VISIBLE, WS_CAPTION, DS_MODALFRAME, DS_SETFONT, DS_FIXEDSYS),
  extended style WS_EX_APPWINDOW, at 0, 0 and 320 x 200 dialog units,
  caption "TELLAN", font 9 point "MS UI Gothic", and three controls: a
  default push button IDOK (263, 7; 50 x 16), a push button IDCANCEL
  (263, 25; 50 x 16) and a centred static text (10, 96; 300 x 8);
- icon group 128: three images, 48 x 48, 32 x 32 and 16 x 16 pixels, each
  24 bits per pixel, as the group says and as each image's own header says.
"""
import struct
import sys

import pe_resources

RT_ICON = 3
RT_DIALOG = 5
RT_GROUP_ICON = 14

WS_CHILD = 0x40000000
WS_VISIBLE = 0x10000000
WS_TABSTOP = 0x00010000
WS_GROUP = 0x00020000
BS_DEFPUSHBUTTON = 0x1
SS_CENTER = 0x1
BUTTON_CLASS = 0x80
STATIC_CLASS = 0x82
IDOK = 1
IDCANCEL = 2


class Reader:
    """Reads a resource template field by field."""

    def __init__(self, data):
        self.data = data
        self.at = 0

    def unpack(self, layout):
        values = struct.unpack_from("<" + layout, self.data, self.at)
        self.at += struct.calcsize("<" + layout)
        return values if len(values) > 1 else values[0]

    def text(self):
        end = self.at
        while self.data[end:end + 2] != b"\0\0":
            end += 2
        value = self.data[self.at:end].decode("utf-16-le")
        self.at = end + 2
        return value

    def name_or_ordinal(self):
        """A string, or an ordinal (int) where 0xFFFF leads; "" for none."""
        if struct.unpack_from("<H", self.data, self.at)[0] == 0xFFFF:
            self.at += 2
            return self.unpack("H")
        return self.text()

    def align(self, size):
        self.at = (self.at + size - 1) // size * size


def read_dialog(data):
    r = Reader(data)
    version, signature = r.unpack("HH")
    dialog = {"extended": version == 1 and signature == 0xFFFF}
    if not dialog["extended"]:
        return dialog
    _help, dialog["exstyle"], dialog["style"], count = r.unpack("IIIH")
    dialog["rect"] = r.unpack("hhhh")
    dialog["menu"] = r.name_or_ordinal()
    dialog["class"] = r.name_or_ordinal()
    dialog["caption"] = r.text()
    dialog["font"] = None
    if dialog["style"] & 0x40:  # DS_SETFONT
        points, weight, italic, charset = r.unpack("HHBB")
        dialog["font"] = (points, weight, italic, charset, r.text())
    dialog["controls"] = []
    for _ in range(count):
        r.align(4)
        _help, exstyle, style = r.unpack("III")
        rect = r.unpack("hhhh")
        control_id = r.unpack("i")
        window_class = r.name_or_ordinal()
        title = r.name_or_ordinal()
        extra = r.unpack("H")
        r.at += extra
        dialog["controls"].append({"exstyle": exstyle, "style": style, "rect": rect, "id": control_id,
                                   "class": window_class, "title": title})
    return dialog


def icon_image_format(data):
    """(width, height, bits per pixel) from an icon image's own header: a
    BITMAPINFOHEADER (whose height counts the mask too) or a PNG."""
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        width, height, depth, colour = struct.unpack_from(">IIBB", data, 16)
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
        return width, height, depth * channels
    size, width, height, planes, bits = struct.unpack_from("<IiiHH", data, 0)
    if size < 40 or planes != 1:
        return None
    return width, height // 2, bits


class Checker:
    def __init__(self):
        self.failures = 0

    def equal(self, found, expected, what):
        if found != expected:
            print("FAIL: %s: %r, expected %r" % (what, found, expected))
            self.failures += 1


def check_dialog(c, dialogs):
    c.equal(sorted(dialogs), [102], "dialog templates")
    if 102 not in dialogs:
        return
    d = read_dialog(dialogs[102])
    c.equal(d["extended"], True, "dialog 102 is an extended template")
    if not d["extended"]:
        return
    c.equal(hex(d["style"]), hex(0x90C000C8), "dialog 102 style")
    c.equal(hex(d["exstyle"]), hex(0x00040000), "dialog 102 extended style (WS_EX_APPWINDOW)")
    c.equal(d["rect"], (0, 0, 320, 200), "dialog 102 position and size")
    c.equal((d["menu"], d["class"]), ("", ""), "dialog 102 menu and class")
    c.equal(d["caption"], "TELLAN", "dialog 102 caption")
    if d["font"] is not None:
        c.equal((d["font"][0], d["font"][4]), (9, "MS UI Gothic"), "dialog 102 font (points, face)")
    else:
        c.equal(None, "9 point MS UI Gothic", "dialog 102 font")
    visible_child = WS_CHILD | WS_VISIBLE
    expected = [
        {"class": BUTTON_CLASS, "id": IDOK, "rect": (263, 7, 50, 16), "kind": BS_DEFPUSHBUTTON,
         "what": "default push button IDOK"},
        {"class": BUTTON_CLASS, "id": IDCANCEL, "rect": (263, 25, 50, 16), "kind": 0,
         "what": "push button IDCANCEL"},
        {"class": STATIC_CLASS, "id": -1, "rect": (10, 96, 300, 8), "kind": SS_CENTER,
         "what": "centred static text"},
    ]
    c.equal(len(d["controls"]), len(expected), "dialog 102 controls")
    for found, want in zip(d["controls"], expected):
        what = "dialog 102 " + want["what"]
        c.equal((found["class"], found["id"], found["rect"]), (want["class"], want["id"], want["rect"]),
                what + ": class, id, rectangle")
        c.equal(found["style"] & 0xFFFF, want["kind"], what + ": kind of control (low style bits)")
        c.equal(found["style"] & visible_child, visible_child, what + ": child window")


def check_icon(c, groups, icons):
    c.equal(sorted(groups), [128], "icon groups")
    if 128 not in groups:
        return
    group = groups[128]
    reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    c.equal((reserved, kind), (0, 1), "icon group 128 header")
    sizes = []
    for i in range(count):
        width, height, colours, _, planes, bits, size, image_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        what = "icon group 128 image %d (id %d)" % (i, image_id)
        # A byte of 0 in the group stands for 256 pixels.
        width, height = width or 256, height or 256
        sizes.append((width, height, bits))
        c.equal((planes, colours), (1, 0), what + ": planes and palette")
        image = icons.get(image_id)
        if image is None:
            c.equal(None, "an RT_ICON resource", what)
            continue
        c.equal(len(image), size, what + ": size in the group")
        c.equal(icon_image_format(image), (width, height, bits), what + ": the image's own header")
    c.equal(sorted(sizes, reverse=True), [(48, 48, 24), (32, 32, 24), (16, 16, 24)],
            "icon group 128 images (width, height, bits per pixel)")


def main():
    program = sys.argv[1]
    with open(program, "rb") as f:
        image = f.read()
    c = Checker()
    check_dialog(c, pe_resources.by_id(image, RT_DIALOG))
    check_icon(c, pe_resources.by_id(image, RT_GROUP_ICON), pe_resources.by_id(image, RT_ICON))
    if c.failures == 0:
        print("OK: %s: dialog 102 (DIALOGEX 320 x 200, \"TELLAN\", 9 pt MS UI Gothic, WS_EX_APPWINDOW, "
              "IDOK, IDCANCEL, centred text), icon 128 (48, 32, 16 pixels at 24 bits)" % program)
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
