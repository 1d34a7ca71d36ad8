#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the program icon, a white and blue computer monitor seen at an angle, and writes it as
lintrel.ico (32 x 32, 256-colour palette with a 1-bit transparency mask, for the Windows
resource) and lintrel.png (the same pixels as RGBA, for the Qt resources: the window and the
tray), and as icons/lintrel-N.png at every size the desktop's icon theme takes (16 to 256
pixels, RGBA with smooth edges). Each size is drawn from the shapes themselves, not scaled from
another size.

Run from anywhere: python3 assets/make_icon.py. Only the standard library is used, so the
output is the same on every machine and the committed files can be regenerated at will.
"""

import math
import os
import struct
import zlib

# The shapes are laid out on a 32 x 32 grid, the size of the program's own icon.
DESIGN = 32
SIZE = DESIGN  # the program's icon
THEME_SIZES = [16, 32, 48, 64, 128, 256]
SUBSAMPLES = 4  # per axis: smooths the borders between the parts of the picture

OUTLINE = (52, 60, 76)
SCREEN_EDGE = (16, 40, 96)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Polygon:
    """A convex polygon given clockwise on screen (y grows downwards)."""

    def __init__(self, points, fill, outline, outline_width):
        self.points = points
        self.fill = fill
        self.outline = outline
        self.outline_width = outline_width

    def distance_inside(self, x, y):
        nearest = math.inf
        count = len(self.points)
        for i in range(count):
            (x0, y0), (x1, y1) = self.points[i], self.points[(i + 1) % count]
            ex, ey = x1 - x0, y1 - y0
            # For clockwise points the inside lies to the right of each edge.
            signed = ((x - x0) * ey - (y - y0) * ex) / math.hypot(ex, ey)
            nearest = min(nearest, -signed)
        return nearest


class Ellipse:
    def __init__(self, centre, radii, fill, outline, outline_width):
        self.centre = centre
        self.radii = radii
        self.fill = fill
        self.outline = outline
        self.outline_width = outline_width

    def distance_inside(self, x, y):
        (cx, cy), (rx, ry) = self.centre, self.radii
        dx, dy = x - cx, y - cy
        f = (dx / rx) ** 2 + (dy / ry) ** 2 - 1.0
        gradient = 2.0 * math.hypot(dx / rx ** 2, dy / ry ** 2)
        return -f / gradient if gradient > 1e-9 else min(rx, ry)


def bezel_fill(x, y):
    return mix((252, 252, 252), (196, 200, 208), (y - 3) / 21)


def side_fill(x, y):
    return mix((176, 180, 190), (132, 138, 150), (y - 5) / 17)


def glass_fill(x, y):
    # Deep blue towards the far corner, with a soft diagonal reflection across the glass.
    base = mix((86, 156, 255), (12, 52, 156), ((x - 5) / 22 + (y - 6) / 15) / 2)
    band = abs((x - 5) * 0.55 + (y - 6) - 6.0)
    if band < 2.2:
        base = mix(base, (190, 220, 255), 0.45 * (1 - band / 2.2))
    return base


def neck_fill(x, y):
    return mix((214, 218, 224), (160, 166, 176), (x - 13.5) / 5)


def foot_fill(x, y):
    return mix((246, 246, 248), (176, 182, 192), (y - 25.8) / 4.4)


# Front to back: the first part that covers a point paints it.
PARTS = [
    Polygon([(5.2, 6.0), (26.6, 7.8), (26.6, 19.0), (5.2, 20.8)], glass_fill, SCREEN_EDGE, 0.8),
    Polygon([(2.4, 3.0), (28.6, 5.4), (28.6, 21.4), (2.4, 23.8)], bezel_fill, OUTLINE, 1.0),
    Polygon([(28.0, 5.3), (31.0, 6.8), (31.0, 20.2), (28.0, 21.5)], side_fill, OUTLINE, 1.0),
    Polygon([(13.6, 21.0), (18.4, 21.0), (18.4, 27.0), (13.6, 27.0)], neck_fill, OUTLINE, 1.0),
    Ellipse((16.0, 28.0), (9.5, 2.3), foot_fill, OUTLINE, 1.0),
]


def colour_at(x, y, width_scale):
    for part in PARTS:
        inside = part.distance_inside(x, y)
        if inside > 0:
            return part.outline if inside < part.outline_width * width_scale else part.fill(x, y)
    return None


def outline_scale(size):
    """How much wider than on the design grid the outlines are drawn at a size. Scaled with the
    picture they would turn heavy at 256 pixels, and a whole pixel wide they would swallow the
    thin bezel at 16, so they grow with the square root of the size (at 32, as designed)."""
    return math.sqrt(size / DESIGN) * DESIGN / size


def samples(size):
    """Returns size rows of size pixels, each the list of the colours of the pixel's subsamples
    that the icon covers."""
    scale = DESIGN / size
    widths = outline_scale(size)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = []
            for sy in range(SUBSAMPLES):
                for sx in range(SUBSAMPLES):
                    colour = colour_at((px + (sx + 0.5) / SUBSAMPLES) * scale,
                                       (py + (sy + 0.5) / SUBSAMPLES) * scale, widths)
                    if colour is not None:
                        hits.append(colour)
            row.append(hits)
        rows.append(row)
    return rows


def average(colours):
    return tuple(round(sum(c[i] for c in colours) / len(colours)) for i in range(3))


def render():
    """Returns SIZE rows of SIZE pixels, each an (r, g, b) or None where the icon is clear."""
    # The mask has one bit per pixel, so a pixel is either wholly there or not at all.
    return [[None if len(hits) * 2 < SUBSAMPLES * SUBSAMPLES else average(hits) for hits in row]
            for row in samples(SIZE)]


def render_smooth(size):
    """Returns size rows of size (r, g, b, a) pixels, the alpha the part of the pixel covered."""
    whole = SUBSAMPLES * SUBSAMPLES
    return [[average(hits) + (round(255 * len(hits) / whole),) if hits else (0, 0, 0, 0)
             for hits in row] for row in samples(size)]


def median_cut(colours, count):
    """Reduces a list of colours to at most count representative ones."""
    boxes = [sorted(set(colours))]
    while len(boxes) < count:
        splittable = [b for b in boxes if len(b) > 1]
        if not splittable:
            break
        box = max(splittable, key=lambda b: max(max(c[i] for c in b) - min(c[i] for c in b)
                                                 for i in range(3)))
        channel = max(range(3), key=lambda i: max(c[i] for c in box) - min(c[i] for c in box))
        box.sort(key=lambda c: c[channel])
        half = len(box) // 2
        boxes.remove(box)
        boxes += [box[:half], box[half:]]
    return [tuple(round(sum(c[i] for c in b) / len(b)) for i in range(3)) for b in boxes]


def quantise(rows):
    """Maps the picture onto a 256-entry palette whose entry 0 is black, kept for the clear
    pixels: with the AND mask set there, black leaves the screen under them untouched."""
    opaque = [c for row in rows for c in row if c is not None]
    palette = [(0, 0, 0)] + sorted(median_cut(opaque, 255))
    nearest = {}

    def index_of(colour):
        if colour not in nearest:
            nearest[colour] = min(range(1, len(palette)),
                                  key=lambda i: sum((palette[i][k] - colour[k]) ** 2
                                                    for k in range(3)))
        return nearest[colour]

    indices = [[0 if c is None else index_of(c) for c in row] for row in rows]
    palette += [(0, 0, 0)] * (256 - len(palette))
    return palette, indices


def ico_bytes(palette, indices, rows):
    xor_rows = b"".join(bytes(indices[y]) for y in reversed(range(SIZE)))  # bottom-up
    and_rows = bytearray()
    for y in reversed(range(SIZE)):
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (1 if rows[y][x] is None else 0)
        and_rows += bits.to_bytes(SIZE // 8, "big")  # 32 bits: already a whole DWORD per row
    colour_table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0,
                         len(xor_rows) + len(and_rows), 0, 0, 0, 0)
    image = header + colour_table + xor_rows + bytes(and_rows)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image


def png_bytes(pixels):
    """An RGBA PNG of rows of (r, g, b, a) pixels."""
    size = len(pixels)
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def icon_pixels(palette, indices, rows):
    """The program's icon as RGBA: its palette colours, wholly there or clear."""
    return [[(0, 0, 0, 0) if rows[y][x] is None else palette[indices[y][x]] + (255,)
             for x in range(SIZE)] for y in range(SIZE)]


def main():
    rows = render()
    palette, indices = quantise(rows)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "lintrel.ico"), "wb") as f:
        f.write(ico_bytes(palette, indices, rows))
    with open(os.path.join(here, "lintrel.png"), "wb") as f:
        f.write(png_bytes(icon_pixels(palette, indices, rows)))
    os.makedirs(os.path.join(here, "icons"), exist_ok=True)
    for size in THEME_SIZES:
        with open(os.path.join(here, "icons", f"lintrel-{size}.png"), "wb") as f:
            f.write(png_bytes(render_smooth(size)))


if __name__ == "__main__":
    main()
