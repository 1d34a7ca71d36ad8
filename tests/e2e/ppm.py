# SPDX-License-Identifier: MIT
"""The binary PPM pictures that ImageMagick's import writes, as the end-to-end checks read them."""


def read_ppm(data):
    """Width, height and the (red, green, blue) pixels of a binary PPM picture, row after row in
    one list. The header is four fields and exactly one blank; the first pixel's bytes may look
    like blanks."""
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not a binary PPM picture")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    return width, height, [tuple(pixels[i:i + 3]) for i in range(0, width * height * 3, 3)]
