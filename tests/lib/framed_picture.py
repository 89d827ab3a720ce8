"""Pictures of a window as a user sees it: with the frame and title bar a
window manager draws around it. The tests' X servers run no window manager,
so a picture starts one (openbox) on the display first.

    with WindowManager(display):
        ... the window appears ...
        take_framed_picture(window, display, path)
"""
import os
import subprocess
import time

TIME_LIMIT = 30


def _x_tool(display, *command):
    return subprocess.run(command, capture_output=True, text=True, timeout=TIME_LIMIT,
                          env=dict(os.environ, DISPLAY=display, LC_ALL="C.UTF-8")).stdout


class WindowManager:
    """openbox on the display, up and managing windows until the block ends."""

    def __init__(self, display):
        self.display = display

    def __enter__(self):
        self.process = subprocess.Popen(["openbox", "--sm-disable"], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        env=dict(os.environ, DISPLAY=self.display))
        # A window manager announces itself on the root window once it runs.
        deadline = time.monotonic() + TIME_LIMIT
        while "window id" not in _x_tool(self.display, "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("openbox did not start on %s" % self.display)
            time.sleep(0.1)
        return self

    def __exit__(self, *unused):
        self.process.terminate()
        self.process.wait()


def _frame_extents(window, display):
    """Left, right, top and bottom of the frame around the window, once the
    window manager has framed it."""
    deadline = time.monotonic() + TIME_LIMIT
    while time.monotonic() < deadline:
        value = _x_tool(display, "xprop", "-id", window, "_NET_FRAME_EXTENTS").partition(" = ")[2]
        extents = [int(part) for part in value.split(",") if part.strip().isdigit()]
        if len(extents) == 4 and extents[2] > 0:
            return extents
        time.sleep(0.1)
    raise RuntimeError("window %s got no frame with a title bar" % window)


def take_framed_picture(window, display, path):
    """Saves the window with its frame and title bar as a picture."""
    from PIL import ImageGrab
    left, right, top, bottom = _frame_extents(window, display)
    # Let the window manager and the program finish drawing.
    time.sleep(1)
    fields = {}
    for line in _x_tool(display, "xwininfo", "-id", window).splitlines():
        name, _, value = line.strip().partition(":")
        fields[name] = value.strip()
    x, y = int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])
    width, height = int(fields["Width"]), int(fields["Height"])
    picture = ImageGrab.grab(bbox=(x - left, y - top, x + width + right, y + height + bottom), xdisplay=display)
    colours = picture.getcolors(maxcolors=1 << 16)
    if colours is not None and len(colours) <= 2:
        raise RuntimeError("the picture of window %s is blank" % window)
    picture.save(path)
