#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Says whether a picture of one label shows its background colour and text in its text colour,
and nothing else: each pixel a blend of the two, as anti-aliased text is drawn. Reads a binary
PPM picture from standard input. Usage: region_colours.py TEXT BACK (each RRGGBB)

Exits 0 when at least half the pixels are exactly the background, some pixels lean at least
halfway to the text colour, and every pixel lies on the way from one colour to the other."""
import os
import sys

# The shared reader lives one folder up, beside the checks of both platforms.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from ppm import read_ppm  # noqa: E402

TOLERANCE = 3  # per channel, for the rounding of the blend


def colour(text):
    value = int(text, 16)
    return (value >> 16) & 255, (value >> 8) & 255, value & 255


def share(pixel, text, back):
    """How far the pixel lies from the background towards the text colour, or None when it is
    no blend of the two."""
    span = [t - b for t, b in zip(text, back)]
    widest = max(range(3), key=lambda channel: abs(span[channel]))
    if span[widest] == 0:
        return None
    amount = (pixel[widest] - back[widest]) / span[widest]
    if not -0.02 <= amount <= 1.02:
        return None
    for channel in range(3):
        if abs(back[channel] + amount * span[channel] - pixel[channel]) > TOLERANCE:
            return None
    return amount


def main():
    text, back = colour(sys.argv[1]), colour(sys.argv[2])
    _, _, pixels = read_ppm(sys.stdin.buffer.read())
    background = sum(1 for pixel in pixels if pixel == back)
    shares = [share(pixel, text, back) for pixel in pixels]
    strangers = [pixel for pixel, amount in zip(pixels, shares) if amount is None]
    inked = sum(1 for amount in shares if amount is not None and amount >= 0.5)
    if background * 2 < len(pixels) or inked == 0 or strangers:
        print(f"{background} of {len(pixels)} pixels background, {inked} inked, "
              f"{len(strangers)} of neither colour, such as {strangers[:3]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
