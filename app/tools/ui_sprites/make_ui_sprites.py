#!/usr/bin/env python3
"""Draws the sliced UI sprites (white, tinted by each image's colour): the panel, a rounded card
with a faint light top edge, and the button, rounder, with a darker lip along its bottom so it
reads as something to press. Both are 96x96 with 32-pixel borders (spriteBorder [32, 32, 32, 32]).
Edges are smoothed by 4x4 supersampling. Run from the repository root."""
import math, os, struct, sys, zlib

SIZE = 96
BORDER = 32

# How a button's image record draws on the button sprite: sliced so its corners keep their size.
BUTTON_SPRITE = {"sprite": "pictures/ui/button.png", "imageType": "Sliced", "spriteBorder": [BORDER] * 4,
                 "pixelsPerUnitMultiplier": 0.7}


def png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def inside_rounded(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def panel(x, y):
    if not inside_rounded(x, y, 1, 1, SIZE - 1, SIZE - 1, 26):
        return None
    shade = 1.0
    if y < 8:  # a light top edge
        shade = 1.0
    elif not inside_rounded(x, y, 4, 5, SIZE - 4, SIZE - 4, 23):
        shade = 0.86  # a thin darker frame
    else:
        shade = 0.95
    return (shade, shade, shade)


def button(x, y):
    if not inside_rounded(x, y, 1, 1, SIZE - 1, SIZE - 1, 30):
        return None
    if not inside_rounded(x, y, 1, 1, SIZE - 1, SIZE - 9, 30):
        return (0.68, 0.68, 0.68)  # the lip along the bottom
    gloss = 1.0 if y < SIZE * 0.45 else 0.9
    return (gloss, gloss, gloss)


def dot(x, y):
    # A plain disc: badges and highlight bubbles, tinted by their image colour.
    c = SIZE / 2.0
    return (1.0, 1.0, 1.0) if (x - c) ** 2 + (y - c) ** 2 <= (c - 1) ** 2 else None


def draw(shape):
    n = 4
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(n):
                for sx in range(n):
                    c = shape(x + (sx + 0.5) / n, y + (sy + 0.5) / n)
                    if c:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                row += [int(round(255 * acc[i] / hits)) for i in range(3)] + [int(round(255 * hits / (n * n)))]
            else:
                row += [255, 255, 255, 0]
        rows.append(row)
    return rows


def main(argv):
    root = argv[1] if len(argv) > 1 else os.getcwd()
    for name, shape in (("panel", panel), ("button", button), ("dot", dot)):
        png(os.path.join(root, "assets", "pictures", "ui", name + ".png"), SIZE, draw(shape))


if __name__ == "__main__":
    main(sys.argv)
