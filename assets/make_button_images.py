#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the six state images of the program's own push button and writes them as
button/<name>.bmp: Normal, HighLight, Selected, HighLightSelect, Pressed and Disable, each 64 x 25
pixels, 24 bits a pixel, uncompressed.

Only the outer 4-pixel frame of an image reaches the screen: the button copies its corners
unscaled and stretches its edges along its sides. So each edge is the same colour all along,
four rings deep, and only the corners are shaped: the rings bend round a quarter circle, each
pixel there the average of the rings over its area, with the dialog colour outside the bend.
The top-left corner of Normal is the one given pixel for pixel. The middle is never shown and
is left white.

Run from anywhere: python3 assets/make_button_images.py. Only the standard library is used, so
every run writes the same bytes; the run checks its pictures against the frame table below
before it writes them.
"""

import math
import os
import struct

WIDTH = 64
HEIGHT = 25
RING = 4  # the frame's depth in pixels
RADIUS = 4.25  # of the corners' outer bend, fitted to the given corner of Normal
SUBSAMPLES = 16  # per axis, for the corners' averages
OUTSIDE = 0xECE9D8  # the dialog colour beyond a corner's bend
MIDDLE = 0xFFFFFF

# The frame's colours at the middle of each side, from the outermost pixel inwards.
FRAMES = {
    "Normal": {
        "top": "DCD6C2 003C74 F3F3EE F3F3EE", "bottom": "FAFAF6 003C74 D6D0C5 E2DFD6",
        "left": "E2DECB 003C74 F4F4F0 F4F4F0", "right": "F0EEE0 003C74 E8E5DF EEEDE7"},
    "HighLight": {
        "top": "DCD6C2 003C74 FFF0CF FDD889", "bottom": "FAFAF6 003C74 E59700 F8B330",
        "left": "E2DECB 003C74 FCCA69 FBCA6A", "right": "F0EEE0 003C74 FCCA69 FBCA6A"},
    "Selected": {
        "top": "003C74 CEE7FF CEE7FF F3F3EE", "bottom": "003C74 6982EE 6982EE ECEBE6",
        "left": "003C74 A9C5EF A8C6F0 F3F3EE", "right": "003C74 A9C5EF A9C5EF F3F3EE"},
    "HighLightSelect": {
        "top": "003C74 FFF0CF FFF0CF F3F3EE", "bottom": "003C74 E59700 E59700 F3F3EE",
        "left": "003C74 FDD889 FCD279 F3F3EE", "right": "003C74 FDD889 FDD889 F3F3EE"},
    "Pressed": {
        "top": "DCD6C2 003C74 D1CCC1 DCD8CF", "bottom": "FAFAF6 003C74 F2F1EE EAE9E3",
        "left": "E2DECB 003C74 D7D4CB DDDBD3", "right": "F0EEE0 003C74 E4E3DC E3E2DC"},
    "Disable": {
        "top": "ECE9D8 C9C7BA F5F4EA F5F4EA", "bottom": "ECE9D8 C9C7BA F5F4EA F5F4EA",
        "left": "ECE9D8 C9C7BA F5F4EA F5F4EA", "right": "ECE9D8 C9C7BA F5F4EA F5F4EA"},
}

# The top-left 4 x 4 pixels of Normal, row by row.
NORMAL_TOP_LEFT = [
    "E9E7D5 E4DFCE E1DDCA E0DCC9",
    "E4DFCE E6E1D0 7A95A8 255783",
    "E2DECB 7A95A8 557DA2 C0CFDD",
    "E2DECB 255783 BFCEDC FEFEFE",
]


def rgb(value):
    return (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF


def colours(text):
    return [rgb(int(word, 16)) for word in text.split()]


def corner_pixel(u, v, across, down):
    """The pixel u columns in from the corner's vertical edge and v rows in from its horizontal
    one: across holds the rings of the horizontal side (top or bottom), down those of the
    vertical side (left or right)."""
    total = [0, 0, 0]
    for sv in range(SUBSAMPLES):
        for su in range(SUBSAMPLES):
            pu = u + (su + 0.5) / SUBSAMPLES
            pv = v + (sv + 0.5) / SUBSAMPLES
            if pu < RADIUS and pv < RADIUS:
                depth = RADIUS - math.hypot(RADIUS - pu, RADIUS - pv)
            else:
                depth = min(pu, pv)
            rings = across if pv < pu else down
            if depth < 0:
                colour = rgb(OUTSIDE)
            elif depth < RING:
                colour = rings[int(depth)]
            else:
                colour = rgb(MIDDLE)
            for i in range(3):
                total[i] += colour[i]
    return tuple(round(t / SUBSAMPLES ** 2) for t in total)


def render(name):
    """Returns HEIGHT rows of WIDTH (r, g, b) pixels."""
    frame = {side: colours(text) for side, text in FRAMES[name].items()}
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            # Depths from each edge: 0 on the outermost pixel.
            left, right, top, bottom = x, WIDTH - 1 - x, y, HEIGHT - 1 - y
            u, v = min(left, right), min(top, bottom)
            across = frame["top"] if top <= bottom else frame["bottom"]
            down = frame["left"] if left <= right else frame["right"]
            if u < RING and v < RING:
                row.append(corner_pixel(u, v, across, down))
            elif v < RING and v <= u:
                row.append(across[v])
            elif u < RING:
                row.append(down[u])
            else:
                row.append(rgb(MIDDLE))
        rows.append(row)
    if name == "Normal":
        for y, line in enumerate(NORMAL_TOP_LEFT):
            rows[y][:RING] = colours(line)
    return rows


def check(name, rows):
    """The frame at the middle of each side is the table's, and Normal's corner the given one."""
    frame = {side: colours(text) for side, text in FRAMES[name].items()}
    mid_x, mid_y = WIDTH // 2, HEIGHT // 2
    for depth in range(RING):
        assert rows[depth][mid_x] == frame["top"][depth], (name, "top", depth)
        assert rows[HEIGHT - 1 - depth][mid_x] == frame["bottom"][depth], (name, "bottom", depth)
        assert rows[mid_y][depth] == frame["left"][depth], (name, "left", depth)
        assert rows[mid_y][WIDTH - 1 - depth] == frame["right"][depth], (name, "right", depth)
    if name == "Normal":
        for y, line in enumerate(NORMAL_TOP_LEFT):
            assert rows[y][:RING] == colours(line), (name, "corner", y)


def bmp_bytes(rows):
    """An uncompressed 24-bit BMP, rows bottom-up, each padded to a multiple of 4 bytes."""
    stride = (WIDTH * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        pixels += line + bytes(stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 3780, 3780, 0,
                       0)  # 3780 pixels a metre: 96 dots per inch
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "button")
    os.makedirs(folder, exist_ok=True)
    for name in FRAMES:
        rows = render(name)
        check(name, rows)
        with open(os.path.join(folder, name + ".bmp"), "wb") as f:
            f.write(bmp_bytes(rows))


if __name__ == "__main__":
    main()
