#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the background picture every window wears, and writes it as skin.jpg.

The picture is 789 x 461 pixels: a blue ground laid with a fine grid of small square tiles,
soft patches of lighter cyan and white scattered across it, and a darker navy towards the top
corners. The windows show only its top-left part, under bright green, orange, cyan and yellow
text, so that part is kept calm and dark, with its tiles and patches faint.

The file is a baseline JPEG (one frame, Huffman coding, 8 bits per sample, 4:2:0 sampling) in
a JFIF 1.01 container with a density of 28 x 28 dots per centimetre, written by the small
encoder below with the standard tables, so no imaging library is needed.

Run from anywhere: python3 assets/make_skin.py. Only the standard library is used and the
random numbers come from a fixed seed, so every run writes the same bytes.
"""

import math
import os
import random
import struct

WIDTH = 789
HEIGHT = 461
SEED = 1961
QUALITY = 92
DOTS_PER_CM = 28

TILE = 8  # pitch of the tile grid; equal to the block size, so block edges fall on the grout
GROUND = (30, 96, 196)
BOTTOM = (56, 150, 228)
NAVY = (5, 16, 58)
CYAN = (120, 226, 255)
WHITE = (226, 248, 255)
DEEP_GLOW = (44, 124, 236)  # what a patch lights up to inside the navy: lighter, still blue


def corner_shade(x, y):
    """How far the navy of the top corners reaches a point: 1 in a corner, towards 0 below."""
    shade = 0.0
    for cx in (0, WIDTH):
        d2 = ((x - cx) / 430) ** 2 + (y / 330) ** 2
        shade = max(shade, math.exp(-d2))
    return shade


def make_patches(rng):
    """Soft elliptical patches: (centre x, centre y, radii, angle, colour, strength). A white
    patch is a small white core inside a cyan halo, since white straight on blue looks grey."""
    patches = []
    for _ in range(28):
        cx = rng.uniform(-40, WIDTH + 40)
        cy = rng.uniform(-20, HEIGHT + 40)
        size = rng.uniform(20, 75)
        radii = (size * rng.uniform(0.9, 1.8), size * rng.uniform(0.6, 1.0))
        angle = rng.uniform(0, math.pi)
        strength = rng.uniform(0.3, 0.55)
        patches.append((cx, cy, radii, angle, CYAN, strength))
        if rng.random() < 0.35:
            core = (radii[0] * 0.45, radii[1] * 0.45)
            patches.append((cx, cy, core, angle, WHITE, strength + 0.15))
    return patches


def render():
    """Returns the picture as three lists (red, green, blue) of WIDTH * HEIGHT values, row by
    row, each from 0 to 255."""
    rng = random.Random(SEED)
    red, green, blue = [], [], []
    shades = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            shade = corner_shade(x, y)
            ground = [t + (b - t) * y / HEIGHT for t, b in zip(GROUND, BOTTOM)]
            colour = [g + (n - g) * shade for g, n in zip(ground, NAVY)]
            red.append(colour[0])
            green.append(colour[1])
            blue.append(colour[2])
            shades.append(shade)
    planes = (red, green, blue)

    for cx, cy, (rx, ry), angle, colour, strength in make_patches(rng):
        cos_a, sin_a = math.cos(angle), math.sin(angle)
        reach = 3 * max(rx, ry)
        for y in range(max(0, int(cy - reach)), min(HEIGHT, int(cy + reach) + 1)):
            for x in range(max(0, int(cx - reach)), min(WIDTH, int(cx + reach) + 1)):
                dx, dy = x - cx, y - cy
                u = (dx * cos_a + dy * sin_a) / rx
                v = (-dx * sin_a + dy * cos_a) / ry
                i = y * WIDTH + x
                # Fainter and bluer in the navy, so that text there keeps a dark ground.
                shade = shades[i]
                a = strength * math.exp(-0.5 * (u * u + v * v)) * (1 - 0.6 * shade)
                for plane, light, deep in zip(planes, colour, DEEP_GLOW):
                    target = light + (deep - light) * shade
                    plane[i] += (target - plane[i]) * a

    # Each tile gets a little brightness of its own, a lit upper-left rim, a shaded lower-right
    # rim and dark grout; the changes scale the colour, so they stay quiet on the navy.
    columns = (WIDTH + TILE - 1) // TILE
    rows = (HEIGHT + TILE - 1) // TILE
    tint = [rng.uniform(0.93, 1.07) for _ in range(columns * rows)]
    for y in range(HEIGHT):
        ly = y % TILE
        for x in range(WIDTH):
            lx = x % TILE
            if lx == TILE - 1 or ly == TILE - 1:
                factor = 0.78
            else:
                factor = tint[(y // TILE) * columns + x // TILE]
                if lx == 0 or ly == 0:
                    factor *= 1.10
                elif lx == TILE - 2 or ly == TILE - 2:
                    factor *= 0.93
            i = y * WIDTH + x
            for plane in planes:
                plane[i] = max(0, min(255, round(plane[i] * factor)))
    return planes


# ---- Baseline JPEG encoder ----

# Coefficients are stored along the anti-diagonals, turning at every edge of the block.
ZIGZAG = sorted(range(64), key=lambda i: (i // 8 + i % 8,
                                          i // 8 if (i // 8 + i % 8) % 2 else i % 8))

LUMINANCE_QUANT = [
    16, 11, 10, 16, 24, 40, 51, 61,
    12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56,
    14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77,
    24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101,
    72, 92, 95, 98, 112, 100, 103, 99,
]
CHROMINANCE_QUANT = [
    17, 18, 24, 47, 99, 99, 99, 99,
    18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99,
    47, 66, 99, 99, 99, 99, 99, 99,
] + [99] * 32

# Huffman tables: the number of codes of each length 1..16, then the symbols in code order.
DC_LUMINANCE = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHROMINANCE = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUMINANCE = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d], [
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
    0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
    0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
    0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
    0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
    0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
    0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
    0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa,
])
AC_CHROMINANCE = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], [
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
    0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
    0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
    0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
    0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
    0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
    0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
    0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
    0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa,
])

DCT_BASIS = [[(math.sqrt(0.5) if u == 0 else 1.0) / 2 * math.cos((2 * x + 1) * u * math.pi / 16)
              for x in range(8)] for u in range(8)]


def scaled_quant(table, quality):
    scale = 5000 // quality if quality < 50 else 200 - 2 * quality
    return [max(1, min(255, (q * scale + 50) // 100)) for q in table]


def huffman_codes(table):
    """Maps each symbol to its (code, length), the codes counting up within each length."""
    counts, symbols = table
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def write(self, value, length):
        self.acc = (self.acc << length) | (value & ((1 << length) - 1))
        self.count += length
        while self.count >= 8:
            self.count -= 8
            byte = (self.acc >> self.count) & 0xff
            self.out.append(byte)
            if byte == 0xff:
                self.out.append(0)  # a 0xff in the data would otherwise read as a marker
        self.acc &= (1 << self.count) - 1

    def finish(self):
        if self.count:
            self.write(0x7f, 8 - self.count)  # pad with one bits
        return bytes(self.out)


def ycbcr_planes(red, green, blue, padded_width, padded_height):
    """Converts to level-shifted Y, Cb and Cr, repeating the last column and row into the
    padding the whole blocks need."""
    planes = ([], [], [])
    for y in range(padded_height):
        row = min(y, HEIGHT - 1) * WIDTH
        for x in range(padded_width):
            i = row + min(x, WIDTH - 1)
            r, g, b = red[i], green[i], blue[i]
            planes[0].append(0.299 * r + 0.587 * g + 0.114 * b - 128)
            planes[1].append(-0.168736 * r - 0.331264 * g + 0.5 * b)
            planes[2].append(0.5 * r - 0.418688 * g - 0.081312 * b)
    return planes


def halved(plane, width, height):
    """Averages each 2 x 2 square: the chroma planes are kept at half size in both directions."""
    return [(plane[y * width + x] + plane[y * width + x + 1] +
             plane[(y + 1) * width + x] + plane[(y + 1) * width + x + 1]) / 4
            for y in range(0, height, 2) for x in range(0, width, 2)]


def quantised_block(plane, width, left, top, quant):
    """The 64 quantised DCT coefficients of one 8 x 8 block, in zigzag order."""
    rows = []
    for y in range(top, top + 8):
        samples = plane[y * width + left:y * width + left + 8]
        rows.append([sum(c * s for c, s in zip(basis, samples)) for basis in DCT_BASIS])
    coefficients = [0.0] * 64
    for v, basis in enumerate(DCT_BASIS):
        for u in range(8):
            coefficients[v * 8 + u] = sum(c * rows[y][u] for y, c in enumerate(basis))
    return [round(coefficients[i] / quant[i]) for i in ZIGZAG]


def magnitude(value):
    """The size category of a coefficient and the bits that follow its code."""
    length = abs(value).bit_length()
    return length, value if value >= 0 else value + (1 << length) - 1


def encode_block(bits, coefficients, previous_dc, dc_codes, ac_codes):
    length, extra = magnitude(coefficients[0] - previous_dc)
    bits.write(*dc_codes[length])
    bits.write(extra, length)
    run = 0
    for value in coefficients[1:]:
        if value == 0:
            run += 1
            continue
        while run > 15:
            bits.write(*ac_codes[0xf0])  # sixteen zeros
            run -= 16
        length, extra = magnitude(value)
        bits.write(*ac_codes[(run << 4) | length])
        bits.write(extra, length)
        run = 0
    if run:
        bits.write(*ac_codes[0x00])  # the rest of the block is zero
    return coefficients[0]


def segment(marker, payload):
    return struct.pack(">BBH", 0xff, marker, len(payload) + 2) + payload


def jpeg_bytes(red, green, blue, quality):
    padded_width = (WIDTH + 15) // 16 * 16
    padded_height = (HEIGHT + 15) // 16 * 16
    luma, cb, cr = ycbcr_planes(red, green, blue, padded_width, padded_height)
    half_width = padded_width // 2
    cb = halved(cb, padded_width, padded_height)
    cr = halved(cr, padded_width, padded_height)
    luma_quant = scaled_quant(LUMINANCE_QUANT, quality)
    chroma_quant = scaled_quant(CHROMINANCE_QUANT, quality)
    dc_luma, ac_luma = huffman_codes(DC_LUMINANCE), huffman_codes(AC_LUMINANCE)
    dc_chroma, ac_chroma = huffman_codes(DC_CHROMINANCE), huffman_codes(AC_CHROMINANCE)

    bits = BitWriter()
    dc = [0, 0, 0]
    for top in range(0, padded_height, 16):
        for left in range(0, padded_width, 16):
            for dy, dx in ((0, 0), (0, 8), (8, 0), (8, 8)):
                block = quantised_block(luma, padded_width, left + dx, top + dy, luma_quant)
                dc[0] = encode_block(bits, block, dc[0], dc_luma, ac_luma)
            for k, plane in ((1, cb), (2, cr)):
                block = quantised_block(plane, half_width, left // 2, top // 2, chroma_quant)
                dc[k] = encode_block(bits, block, dc[k], dc_chroma, ac_chroma)

    def huffman_table(kind_and_id, table):
        counts, symbols = table
        return bytes([kind_and_id] + counts + symbols)

    jfif = b"JFIF\0" + struct.pack(">BBBHHBB", 1, 1, 2, DOTS_PER_CM, DOTS_PER_CM, 0, 0)
    quant = (bytes([0]) + bytes(luma_quant[i] for i in ZIGZAG) +
             bytes([1]) + bytes(chroma_quant[i] for i in ZIGZAG))
    # Component 1 (Y) is sampled 2 x 2 with table 0; 2 and 3 (Cb, Cr) 1 x 1 with table 1.
    frame = struct.pack(">BHHB", 8, HEIGHT, WIDTH, 3) + bytes([1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1])
    tables = (huffman_table(0x00, DC_LUMINANCE) + huffman_table(0x10, AC_LUMINANCE) +
              huffman_table(0x01, DC_CHROMINANCE) + huffman_table(0x11, AC_CHROMINANCE))
    scan = bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0])
    return (b"\xff\xd8" + segment(0xe0, jfif) + segment(0xdb, quant) + segment(0xc0, frame) +
            segment(0xc4, tables) + segment(0xda, scan) + bits.finish() + b"\xff\xd9")


def main():
    red, green, blue = render()
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "skin.jpg"), "wb") as f:
        f.write(jpeg_bytes(red, green, blue, QUALITY))


if __name__ == "__main__":
    main()
