#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Prints how many whole columns of a label's box lie clear right of its text's ink. Reads a
binary PPM picture from standard input: a band across the box, a little wider than the box, whose
bottom row lies below the text. Usage: caption_room.py BACK (the box's colour, RRGGBB)

The box is the longest run of its colour along the bottom row (a column the box only partly
covers, at a scale that puts its edge between pixels, is left out); ink is any pixel of the band
within the box's columns that is not the box's colour. Exits 1 when no box or no ink shows."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ppm import read_ppm  # noqa: E402

# Per channel: the rounding of a flat colour, well below the faintest edge of the text drawn
# white on the box's blue (a tenth of the way is 11 in the red).
TOLERANCE = 6


def main():
    value = int(sys.argv[1], 16)
    back = ((value >> 16) & 255, (value >> 8) & 255, value & 255)
    width, height, pixels = read_ppm(sys.stdin.buffer.read())

    def plain(pixel):
        return all(abs(p - b) <= TOLERANCE for p, b in zip(pixel, back))

    bottom = pixels[(height - 1) * width:]
    runs, start = [], None
    for x in range(width + 1):
        if x < width and plain(bottom[x]):
            start = x if start is None else start
        elif start is not None:
            runs.append((start, x - 1))
            start = None
    if not runs:
        print("no box of that colour along the bottom row")
        return 1
    left, right = max(runs, key=lambda run: run[1] - run[0])
    ink = [x for y in range(height) for x in range(left, right + 1)
           if not plain(pixels[y * width + x])]
    if not ink:
        print("no ink inside the box")
        return 1
    print(right - max(ink))
    return 0


if __name__ == "__main__":
    sys.exit(main())
