#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Says whether a picture of the program's push button shows the look it should, pixel for pixel.
Reads the button's binary PPM picture (exactly the button, one screen pixel a pixel) from standard
input. Usage: button_look.py IMAGES_FOLDER LOOK FOCUSED HOVER_FACE

LOOK is the state image's name (Normal, HighLight, Selected, HighLightSelect, Pressed); FOCUSED
(0 or 1) whether the focus rectangle shows; HOVER_FACE (0 or 1) whether the face runs dark to
light. The button must show, everywhere but where its caption lies:
- the gradient face of the Windows gradient fill, row by row;
- the state image's 4-pixel frame: corners unscaled, edges stretched along the sides; at the middle
  of each side exactly the colours of the frame table below;
- with FOCUSED, dotted inverting lines 4 pixels inside each edge, and no such lines without it.
The caption is what differs from that inside the focus rectangle: darker than the face, and
centred in the button."""
import struct
import sys
from ppm import read_ppm

# The colours at the middle of each side, from the outermost pixel inward.
FRAMES = {
    "Normal": ("DCD6C2 003C74 F3F3EE F3F3EE", "FAFAF6 003C74 D6D0C5 E2DFD6",
               "E2DECB 003C74 F4F4F0 F4F4F0", "F0EEE0 003C74 E8E5DF EEEDE7"),
    "HighLight": ("DCD6C2 003C74 FFF0CF FDD889", "FAFAF6 003C74 E59700 F8B330",
                  "E2DECB 003C74 FCCA69 FBCA6A", "F0EEE0 003C74 FCCA69 FBCA6A"),
    "Selected": ("003C74 CEE7FF CEE7FF F3F3EE", "003C74 6982EE 6982EE ECEBE6",
                 "003C74 A9C5EF A8C6F0 F3F3EE", "003C74 A9C5EF A9C5EF F3F3EE"),
    "HighLightSelect": ("003C74 FFF0CF FFF0CF F3F3EE", "003C74 E59700 E59700 F3F3EE",
                        "003C74 FDD889 FCD279 F3F3EE", "003C74 FDD889 FDD889 F3F3EE"),
    "Pressed": ("DCD6C2 003C74 D1CCC1 DCD8CF", "FAFAF6 003C74 F2F1EE EAE9E3",
                "E2DECB 003C74 D7D4CB DDDBD3", "F0EEE0 003C74 E4E3DC E3E2DC"),
}
LIGHT, DARK = (0xFF00, 0xFF00, 0xFF00), (0xC600, 0xC500, 0xD700)
FRAME = 4


def read_ppm_rows(data):
    """Width, height and the picture's pixels as a list of rows."""
    width, height, flat = read_ppm(data)
    return width, height, [flat[row * width:(row + 1) * width] for row in range(height)]


def read_bmp(path):
    """The rows of a 24-bit uncompressed BMP picture, top row first, as (red, green, blue)."""
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for row in range(abs(height)):
        start = offset + row * stride
        rows.append([(data[start + 3 * x + 2], data[start + 3 * x + 1], data[start + 3 * x])
                     for x in range(width)])
    return rows if height < 0 else rows[::-1]


def gradient_rows(top, bottom, height):
    """The face's rows as the Windows gradient fill gives them: height - 1 rows."""
    n = height - 1
    return [tuple((t * (n - y) + b * y) // n // 256 for t, b in zip(top, bottom))
            for y in range(n)]


def stretched(image, source_x, source_y, source_w, source_h, width, height):
    """A part of the image scaled to width x height by the nearest pixel."""
    return [[image[source_y + y * source_h // height][source_x + x * source_w // width]
             for x in range(width)] for y in range(height)]


def expected_button(image, width, height, hover, focused):
    """The button as the drawing rules give it, but for its caption."""
    face = gradient_rows(DARK, LIGHT, height) if hover else gradient_rows(LIGHT, DARK, height)
    shown = [[face[y] if y < height - 1 else None for _ in range(width)] for y in range(height)]
    iw, ih = len(image[0]), len(image)
    f = FRAME
    parts = [  # destination x, y, width, height from the source x, y, width, height
        (0, 0, f, f, 0, 0, f, f), (f, 0, width - 2 * f, f, f, 0, iw - 2 * f, f),
        (width - f, 0, f, f, iw - f, 0, f, f), (width - f, f, f, height - 2 * f, iw - f, f, f,
                                                ih - 2 * f),
        (width - f, height - f, f, f, iw - f, ih - f, f, f),
        (f, height - f, width - 2 * f, f, f, ih - f, iw - 2 * f, f),
        (0, height - f, f, f, 0, ih - f, f, f), (0, f, f, height - 2 * f, 0, f, f, ih - 2 * f)]
    for x0, y0, w, h, sx, sy, sw, sh in parts:
        for y, row in enumerate(stretched(image, sx, sy, sw, sh, w, h)):
            shown[y0 + y][x0:x0 + w] = row
    if focused:
        lines = [((4, 4), (4, height - 4)), ((4, 4), (width - 4, 4)),
                 ((width - 5, 4), (width - 5, height - 4)),
                 ((4, height - 5), (width - 4, height - 5))]
        for (x0, y0), (x1, y1) in lines:
            for i in range(0, max(x1 - x0, y1 - y0), 2):
                x, y = (x0 + i, y0) if y0 == y1 else (x0, y0 + i)
                shown[y][x] = tuple(255 - c for c in shown[y][x])
    return shown


def hex_colour(pixel):
    return "%02X%02X%02X" % pixel


def main():
    folder, look, focused, hover = sys.argv[1], sys.argv[2], sys.argv[3] == "1", sys.argv[4] == "1"
    width, height, shown = read_ppm_rows(sys.stdin.buffer.read())
    image = read_bmp("%s/%s.bmp" % (folder, look))
    expected = expected_button(image, width, height, hover, focused)
    problems = []

    top, bottom, left, right = (side.split() for side in FRAMES[look])
    mx, my = width // 2, height // 2
    sides = {"top": ([shown[i][mx] for i in range(FRAME)], top),
             "bottom": ([shown[height - 1 - i][mx] for i in range(FRAME)], bottom),
             "left": ([shown[my][i] for i in range(FRAME)], left),
             "right": ([shown[my][width - 1 - i] for i in range(FRAME)], right)}
    for side, (pixels, wanted) in sides.items():
        if [hex_colour(p) for p in pixels] != wanted:
            problems.append("the %s side shows %s, not %s" % (
                side, " ".join(hex_colour(p) for p in pixels), " ".join(wanted)))

    # Inside the focus rectangle lies the caption; everywhere else the drawing rules' pixels.
    inside = lambda x, y: 5 <= x < width - 5 and 5 <= y < height - 5
    caption = []
    for y in range(height):
        for x in range(width):
            if expected[y][x] is None or shown[y][x] == expected[y][x]:
                continue
            if inside(x, y) and sum(shown[y][x]) < sum(expected[y][x]):
                caption.append((x, y))
            else:
                problems.append("(%d, %d) is %s, not %s" % (
                    x, y, hex_colour(shown[y][x]), hex_colour(expected[y][x])))
    if not caption:
        problems.append("no caption")
    else:
        xs, ys = [x for x, _ in caption], [y for _, y in caption]
        middle_x, middle_y = (min(xs) + max(xs) + 1) / 2, (min(ys) + max(ys) + 1) / 2
        if abs(middle_x - width / 2) > 1.5 or abs(middle_y - height / 2) > 3:
            problems.append("the caption's middle is at (%.1f, %.1f) of %d x %d" % (
                middle_x, middle_y, width, height))
    if problems:
        print("\n".join(problems[:12]))
        return 1
    print("%s: frame, face, focus lines and caption as drawn" % look)
    return 0


if __name__ == "__main__":
    sys.exit(main())
