#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes a rectangle of the X screen as a binary PPM picture to standard output.
Usage: screen_shot.py LEFT TOP WIDTH HEIGHT

It reads the pixels with one XGetImage call and grabs neither the server nor the pointer, so
that an open menu or any other grab of the program under test stays as it was."""
import ctypes
import sys


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
    ]


Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


def main():
    left, top, width, height = (int(value) for value in sys.argv[1:5])
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    display = x11.XOpenDisplay(None)
    if not display:
        return 2
    image = x11.XGetImage(display, x11.XDefaultRootWindow(display), left, top, width, height,
                          ALL_PLANES, Z_PIXMAP)
    if not image or image.contents.bits_per_pixel != 32:
        return 1
    picture = image.contents
    pixels = bytearray()
    for row in range(height):
        start = ctypes.addressof(picture.data.contents) + row * picture.bytes_per_line
        line = ctypes.string_at(start, width * 4)
        for column in range(width):
            blue, green, red = line[column * 4], line[column * 4 + 1], line[column * 4 + 2]
            pixels += bytes((red, green, blue))
    sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % (width, height) + bytes(pixels))
    return 0


if __name__ == "__main__":
    sys.exit(main())
