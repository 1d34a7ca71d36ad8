#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes a rectangle of KWin's screen, as KWin composes it (decorations and translucency
included), as a binary PPM picture to standard output.
Usage: kwin_shot.py LEFT TOP WIDTH HEIGHT

KWin hands the picture out over the session bus (org.kde.KWin.ScreenShot2), writing its raw
pixels into a pipe that the caller passes along; X11 cannot read it, since KWin's XWayland is
rootless. KWin answers only callers it trusts, or any caller when it runs with
KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1."""
import os
import sys
import threading

import dbus

# QImage's formats that KWin sends: 32 bits a pixel, blue first in memory on little-endian.
FORMATS_32_BIT = {4, 5, 6}  # RGB32, ARGB32, ARGB32_Premultiplied


def main():
    left, top, width, height = (int(value) for value in sys.argv[1:5])
    screenshot = dbus.Interface(
        dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
        "org.kde.KWin.ScreenShot2")
    reader, writer = os.pipe()
    chunks = []

    def read_all():
        while chunk := os.read(reader, 1 << 16):
            chunks.append(chunk)

    # Read while KWin writes: a large picture would fill the pipe and stall it.
    drain = threading.Thread(target=read_all)
    drain.start()
    info = screenshot.CaptureArea(left, top, dbus.UInt32(width), dbus.UInt32(height),
                                  dbus.Dictionary({}, signature="sv"), dbus.types.UnixFd(writer))
    os.close(writer)
    drain.join()
    data = b"".join(chunks)
    shot_width, shot_height, stride = int(info["width"]), int(info["height"]), int(info["stride"])
    if int(info["format"]) not in FORMATS_32_BIT or len(data) < stride * shot_height:
        print(f"kwin_shot: unexpected picture {dict(info)}, {len(data)} bytes", file=sys.stderr)
        return 1
    pixels = bytearray()
    for row in range(shot_height):
        line = data[row * stride:row * stride + shot_width * 4]
        for x in range(0, len(line), 4):
            pixels += bytes((line[x + 2], line[x + 1], line[x]))
    sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % (shot_width, shot_height) + bytes(pixels))
    return 0


if __name__ == "__main__":
    sys.exit(main())
