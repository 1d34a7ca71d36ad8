#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Compares a window's client area, as the screen shows it, with the skin decoded on this side.

usage: skin_through.py SKIN SHOT CHILDREN LARGEST MEAN [PREFIX=RRGGBB ...]

SHOT is a picture of the client area, CHILDREN the driver's `children` listing of the window.
Every pixel outside the child windows must be the skin's pixel at the same place, one pixel to
one pixel from the corner. Two JPEG decoders need not agree to the last bit: a pixel may be off
by LARGEST in a channel, and all of them by MEAN on average (a picture moved by one pixel is off
by far more on average).

A child whose text begins with PREFIX is a label without a background: most of its pixels must be
the skin's too, the others its text in the colour RRGGBB, smoothed into the skin at its edges;
the text must show that colour itself somewhere.

Prints the largest and the mean difference and how many pixels were compared; status 1 when they
are off.
"""
import subprocess
import sys


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], check=True,
                          capture_output=True, text=True).stdout.split()
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return int(size[0]), int(size[1]), raw


def children(path):
    rects = []
    with open(path, encoding="utf-8") as listing:
        for line in listing:
            fields = line.rstrip("\n").split("\t")
            left, top, width, height = (int(v) for v in fields[2].split(","))
            rects.append(((left, top, left + width, top + height), fields[3]))
    return rects


def main():
    skin_path, shot_path, children_path, tolerance, mean_tolerance = sys.argv[1:6]
    tolerance, mean_tolerance = int(tolerance), float(mean_tolerance)
    see_through = {}
    for pair in sys.argv[6:]:
        prefix, colour = pair.rsplit("=", 1)
        see_through[prefix] = bytes.fromhex(colour)
    skin_w, skin_h, skin = pixels(skin_path)
    shot_w, shot_h, shot = pixels(shot_path)

    opaque, through = [], []
    for rect, text in children(children_path):
        colour = next((c for p, c in see_through.items() if text.startswith(p)), None)
        if colour is None:
            opaque.append(rect)
        else:
            through.append((rect, colour, text))

    def inside(rect, x, y):
        return rect[0] <= x < rect[2] and rect[1] <= y < rect[3]

    def difference(seen, wanted):
        return max(abs(a - b) for a, b in zip(seen, wanted))

    # How far the pixel is from the nearest blend of the skin's pixel and the text's colour.
    def off_blend(seen, wanted, text):
        direction = [t - w for t, w in zip(text, wanted)]
        length = sum(d * d for d in direction) or 1
        share = sum((s - w) * d for s, w, d in zip(seen, wanted, direction)) / length
        share = min(max(share, 0.0), 1.0)
        return difference(seen, [w + share * d for w, d in zip(wanted, direction)])

    largest, total, compared, off = 0, 0, 0, []
    labels = {text: {"skin": 0, "text": 0, "pure": 0, "all": 0} for _, _, text in through}
    for y in range(min(shot_h, skin_h)):
        for x in range(min(shot_w, skin_w)):
            if any(inside(rect, x, y) for rect in opaque):
                continue
            at = (y * shot_w + x) * 3
            seen = shot[at:at + 3]
            at = (y * skin_w + x) * 3
            wanted = skin[at:at + 3]
            apart = difference(seen, wanted)
            label = next((t for t in through if inside(t[0], x, y)), None)
            if label:
                counts = labels[label[2]]
                counts["all"] += 1
                if apart > tolerance and off_blend(seen, wanted, label[1]) <= tolerance:
                    counts["text"] += 1
                    counts["pure"] += seen == label[1]
                    continue
                counts["skin"] += 1
            largest = max(largest, apart)
            total += apart
            compared += 1
            if apart > tolerance and len(off) < 5:
                off.append(f"({x},{y}) shows {seen.hex()}, the skin has {wanted.hex()}")

    mean = total / max(compared, 1)
    print(f"largest={largest} mean={mean:.3f} compared={compared}")
    failed = False
    if compared == 0:
        print("no pixel of the skin is to be seen", file=sys.stderr)
        failed = True
    if largest > tolerance:
        print("off the skin: " + "; ".join(off), file=sys.stderr)
        failed = True
    if mean > mean_tolerance:
        print(f"off the skin by {mean:.3f} on average", file=sys.stderr)
        failed = True
    for text, counts in labels.items():
        print(f"'{text}': {counts['skin']} of {counts['all']} pixels skin, {counts['text']} text,"
              f" {counts['pure']} of its very colour")
        if counts["skin"] * 2 < counts["all"]:
            print(f"the skin does not show through '{text}'", file=sys.stderr)
            failed = True
        if counts["pure"] == 0:
            print(f"'{text}' shows no text in its colour", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
