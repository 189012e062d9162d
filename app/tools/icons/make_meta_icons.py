#!/usr/bin/env python3
"""Draws the pictures of the meta rooms (128x128 PNGs): the chest room's chest, key (lit and
unlit), default best prize (a gem) and video-loading sign, the mystery prize's die and pip and
hidden-prize cover and the roll-again button's die face, and the leaderboard's flags and medals. Each picture is a function from a
point to a colour (or nothing), smoothed by 3x3 supersampling.
Run from the repository root: python3 app/tools/icons/make_meta_icons.py"""
import math, os, sys

sys.path.insert(0, os.path.dirname(__file__))
from make_icons import png, SIZE  # noqa: E402


def box(x, y, x0, y0, x1, y1):
    return x0 <= x <= x1 and y0 <= y <= y1


def chest(x, y):
    if box(x, y, 14, 56, 114, 116):
        if box(x, y, 58, 64, 70, 82):
            return (250, 214, 80)
        if box(x, y, 14, 56, 114, 64) or box(x, y, 14, 108, 114, 116):
            return (226, 170, 40)
        return (150, 86, 40) if int(x) % 20 else (120, 66, 30)
    if (x - 64) ** 2 / 50 ** 2 + (y - 56) ** 2 / 36 ** 2 <= 1 and y <= 56:
        return (226, 170, 40) if abs(x - 64) < 8 else (170, 100, 46)
    return None


def key(lit):
    body = (250, 206, 60) if lit else (130, 130, 140)
    dark = (200, 150, 30) if lit else (90, 90, 100)

    def f(x, y):
        r = math.hypot(x - 40, y - 64)
        if 12 <= r <= 26:
            return body if r < 23 else dark
        if box(x, y, 62, 58, 116, 70):
            return body
        if box(x, y, 96, 70, 104, 86) or box(x, y, 108, 70, 116, 92):
            return dark
        return None
    return f


def gem(x, y):
    dx, dy = abs(x - 64), y - 64
    if -36 <= dy <= -14 and dx <= 50 - (dy + 36) * 0.3:
        return (150, 220, 255) if dx < 20 else (90, 170, 240)
    if -14 < dy <= 50 and dx <= 44 * (50 - dy) / 64:
        return (60, 130, 230) if x < 64 else (40, 100, 200)
    return None


def loading(x, y):
    r = math.hypot(x - 64, y - 64)
    a = math.atan2(y - 64, x - 64)
    if 34 <= r <= 50 and a > -2.2:
        v = int(120 + 130 * (a + 2.2) / (math.pi + 2.2))
        return (v, v, v)
    return None


def die(x, y):
    if box(x, y, 10, 10, 118, 118):
        corner = min(x - 10, 118 - x) < 14 and min(y - 10, 118 - y) < 14
        if corner and math.hypot(min(x - 10, 118 - x) - 14, min(y - 10, 118 - y) - 14) > 14:
            return None
        return (248, 248, 244)
    return None


def die_face(x, y):
    """The die with a five on it: the roll-again button's picture."""
    for px, py in ((40, 40), (88, 40), (64, 64), (40, 88), (88, 88)):
        if math.hypot(x - px, y - py) <= 11:
            return (40, 40, 56)
    return die(x, y)


def glow(x, y):
    r = math.hypot(x - 64, y - 64) / 62
    return (255, 255, 255) if r <= 1 else None


def pip(x, y):
    return (40, 40, 56) if math.hypot(x - 64, y - 64) <= 56 else None


def cover(x, y):
    if box(x, y, 8, 8, 120, 120):
        qx, qy = x - 64, y - 60
        on = (math.hypot(qx, qy + 12) <= 24 and math.hypot(qx, qy + 12) >= 12 and not (qx < 0 and qy > -12)) \
            or box(x, y, 58, 70, 70, 86) or math.hypot(x - 64, y - 100) <= 7
        return (255, 255, 255) if on else (120, 70, 190)
    return None


def medal(rgb):
    def f(x, y):
        r = math.hypot(x - 64, y - 72)
        if box(x, y, 44, 4, 84, 40) and abs((x - 64) - (y - 4) * 0.0) < 20:
            return (220, 60, 60) if x < 64 else (60, 90, 220)
        if r <= 40:
            return rgb if r < 32 else tuple(int(c * 0.75) for c in rgb)
        return None
    return f


FLAGS = [
    ("h", [(200, 40, 40), (250, 250, 250), (40, 80, 170)]),
    ("v", [(30, 140, 70), (250, 250, 250), (210, 50, 50)]),
    ("h", [(20, 20, 20), (220, 40, 40), (250, 200, 40)]),
    ("v", [(40, 70, 160), (250, 220, 40), (200, 40, 40)]),
    ("cross", [(40, 90, 170), (250, 220, 50)]),
    ("cross", [(200, 40, 50), (250, 250, 250)]),
    ("disc", [(250, 250, 250), (210, 30, 50)]),
    ("disc", [(20, 120, 70), (240, 200, 40)]),
    ("h", [(90, 170, 230), (250, 250, 250), (90, 170, 230)]),
    ("v", [(240, 130, 30), (250, 250, 250), (40, 150, 60)]),
    ("h", [(250, 250, 250), (200, 30, 40)]),
    ("diag", [(30, 60, 140), (240, 240, 240), (200, 40, 40)]),
]


def flag(kind, colours):
    def f(x, y):
        if not box(x, y, 4, 24, 124, 104):
            return None
        u, v = (x - 4) / 120, (y - 24) / 80
        if kind == "h":
            return colours[min(int(v * len(colours)), len(colours) - 1)]
        if kind == "v":
            return colours[min(int(u * len(colours)), len(colours) - 1)]
        if kind == "cross":
            return colours[1] if abs(u - 0.36) < 0.08 or abs(v - 0.5) < 0.11 else colours[0]
        if kind == "disc":
            return colours[1] if math.hypot(u - 0.5, (v - 0.5) * 0.67) < 0.2 else colours[0]
        d = u - v
        return colours[1] if abs(d) < 0.12 else (colours[0] if d < 0 else colours[2])
    return f


def draw(path, sample, n=3):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            acc, hit = [0, 0, 0], 0
            for sy in range(n):
                for sx in range(n):
                    c = sample(x + (sx + 0.5) / n, y + (sy + 0.5) / n)
                    if c is not None:
                        hit += 1
                        for i in range(3):
                            acc[i] += c[i]
            row += [int(acc[i] / hit) for i in range(3)] + [int(255 * hit / (n * n))] if hit else [0, 0, 0, 0]
        rows.append(row)
    png(path, rows)


def main(assets):
    out = os.path.join(assets, "pictures", "meta")
    draw(os.path.join(out, "chest.png"), chest)
    draw(os.path.join(out, "key.png"), key(True))
    draw(os.path.join(out, "key_off.png"), key(False))
    draw(os.path.join(out, "gem.png"), gem)
    draw(os.path.join(out, "loading.png"), loading)
    draw(os.path.join(out, "die.png"), die)
    draw(os.path.join(out, "die_face.png"), die_face)
    draw(os.path.join(out, "pip.png"), pip)
    draw(os.path.join(out, "glow.png"), glow)
    draw(os.path.join(out, "mystery.png"), cover)
    for i, rgb in enumerate([(250, 200, 40), (200, 200, 210), (205, 127, 50)]):
        draw(os.path.join(out, "medal%d.png" % (i + 1)), medal(rgb))
    for i, (kind, colours) in enumerate(FLAGS):
        draw(os.path.join(out, "flags", "flag%02d.png" % i), flag(kind, colours))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "..", "assets"))
