#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Counts the blocks of 2 x 2 pixels of a binary PPM picture (standard input) whose four pixels
are not all one colour. A picture drawn at half the resolution and enlarged has none."""
import sys


def main():
    data = sys.stdin.buffer.read()
    # The header: magic, width, height, maximum, each after blanks; one blank, then the pixels.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]

    def pixel(x, y):
        i = (y * width + x) * 3
        return pixels[i:i + 3]

    print(sum(1 for y in range(0, height - 1, 2) for x in range(0, width - 1, 2)
              if len({pixel(x, y), pixel(x + 1, y), pixel(x, y + 1), pixel(x + 1, y + 1)}) > 1))


main()
