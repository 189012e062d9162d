#!/usr/bin/env python3
"""Draws the coin the HUD's coin counter and the win screen show (128x128 PNG): a gold disc with
a darker rim, a raised inner ring, a soft highlight at the top left and a star stamped in the
middle, edges smoothed by 4x4 supersampling; and the star the level's star counter shows, in the
same golds."""
import math, os, sys

sys.path.insert(0, os.path.dirname(__file__))
from make_icons import png, SIZE  # noqa: E402

GOLD = (242, 194, 48)
RIM = (196, 140, 22)
INNER = (255, 214, 84)
STAR = (214, 156, 26)
SHINE = (255, 246, 200)


def star_contains(x, y, cx, cy, outer, inner, points=5):
    """Whether (x, y) lies inside a star with its first point straight up."""
    ang = math.atan2(x - cx, cy - y)
    r = math.hypot(x - cx, y - cy)
    sector = math.pi / points
    a = (ang % (2 * sector)) - sector  # -sector..sector, 0 at a point's tip
    t = abs(a) / sector  # 0 at the tip, 1 at the notch between two points
    # The edge between a tip and a notch, in polar form along that straight segment.
    tip = (outer, 0.0)
    notch = (inner, sector)
    px, py = tip[0], 0.0
    qx, qy = notch[0] * math.cos(notch[1]), notch[0] * math.sin(notch[1])
    dx, dy = math.cos(abs(a)), math.sin(abs(a))
    # Ray from the centre along angle |a| meets the segment tip-notch at distance s.
    den = dx * (qy - py) - dy * (qx - px)
    if abs(den) < 1e-9:
        return r <= outer * (1 - t) + inner * t
    s = (px * (qy - py) - py * (qx - px)) / den
    return r <= s


def sample(x, y):
    c = SIZE / 2.0
    d = math.hypot(x - c, y - c)
    if d > 60:
        return None
    if d > 52:
        col = RIM
    elif d > 47:
        col = INNER
    else:
        col = GOLD
    if d <= 47 and star_contains(x, y, c, c + 2, 30, 12):
        col = STAR
    # A highlight toward the top left: mix toward the shine colour.
    h = max(0.0, 1.0 - math.hypot(x - c + 22, y - c + 24) / 34.0) * 0.55
    return tuple(int(col[i] + (SHINE[i] - col[i]) * h) for i in range(3))


def sample_star(x, y):
    c = SIZE / 2.0
    if not star_contains(x, y, c, c + 4, 62, 26):
        return None
    col = RIM if not star_contains(x, y, c, c + 4, 54, 21) else GOLD
    h = max(0.0, 1.0 - math.hypot(x - c + 14, y - c + 18) / 30.0) * 0.5
    return tuple(int(col[i] + (SHINE[i] - col[i]) * h) for i in range(3))


def draw(path, sample=sample):
    n = 4
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            acc = [0.0, 0.0, 0.0]
            cover = 0
            for sy in range(n):
                for sx in range(n):
                    s = sample(x + (sx + 0.5) / n, y + (sy + 0.5) / n)
                    if s is None:
                        continue
                    cover += 1
                    for i in range(3):
                        acc[i] += s[i]
            if cover == 0:
                row += [0, 0, 0, 0]
            else:
                row += [int(acc[i] / cover) for i in range(3)] + [int(255 * cover / (n * n))]
        rows.append(row)
    png(path, rows)


if __name__ == "__main__":
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "..", "assets")
    draw(os.path.join(assets, "pictures", "ui", "coin.png"))
    draw(os.path.join(assets, "pictures", "ui", "star.png"), sample_star)
