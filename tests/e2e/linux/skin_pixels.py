#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Says whether a picture of part of a window's client area shows the skin there, one picture
pixel on one screen pixel from the client area's corner. Reads the screen's binary PPM picture
from standard input. Usage: skin_pixels.py SKIN_PPM LEFT TOP [TEXT]

LEFT and TOP are the part's offset from the client area's corner, and so into the skin. Without
TEXT every pixel must equal the skin's, but for the small difference between two JPEG decoders.
With TEXT (RRGGBB), text in that colour lies over the skin: every pixel is the skin's or a blend
of it towards the text colour, and some lean at least halfway to it. Prints the largest
difference from the skin that it saw, per channel, as "max difference N"."""
import os
import sys

# The shared reader lives one folder up, beside the checks of both platforms.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from ppm import read_ppm  # noqa: E402

DECODERS = 8  # per channel: two JPEG decoders may round the colour conversion apart
TOLERANCE = 6  # per channel, for the rounding of a blend


def colour(text):
    value = int(text, 16)
    return (value >> 16) & 255, (value >> 8) & 255, value & 255


def share(pixel, text, back):
    """How far the pixel lies from the skin's towards the text colour, or None when it is no
    blend of the two."""
    span = [t - b for t, b in zip(text, back)]
    widest = max(range(3), key=lambda channel: abs(span[channel]))
    if abs(span[widest]) < 16:
        return None
    amount = (pixel[widest] - back[widest]) / span[widest]
    if not -0.05 <= amount <= 1.05:
        return None
    for channel in range(3):
        if abs(back[channel] + amount * span[channel] - pixel[channel]) > TOLERANCE + DECODERS:
            return None
    return amount


def main():
    with open(sys.argv[1], "rb") as skin_file:
        skin_width, skin_height, skin = read_ppm(skin_file.read())
    left, top = int(sys.argv[2]), int(sys.argv[3])
    text = colour(sys.argv[4]) if len(sys.argv) > 4 else None
    width, height, pixels = read_ppm(sys.stdin.buffer.read())
    if left + width > skin_width or top + height > skin_height:
        print("the part lies outside the skin")
        return 1
    largest, strangers, inked = 0, [], 0
    for y in range(height):
        for x in range(width):
            pixel = pixels[y * width + x]
            back = skin[(top + y) * skin_width + left + x]
            difference = max(abs(p - b) for p, b in zip(pixel, back))
            if difference <= DECODERS:
                largest = max(largest, difference)
                continue
            amount = share(pixel, text, back) if text else None
            if amount is None:
                strangers.append((left + x, top + y, pixel, back))
            elif amount >= 0.5:
                inked += 1
    print(f"max difference {largest}")
    if strangers or (text and inked == 0):
        print(f"{len(strangers)} of {width * height} pixels neither the skin's nor a blend "
              f"towards the text, such as {strangers[:3]}; {inked} inked")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
