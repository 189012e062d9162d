#!/usr/bin/env python3
"""Draws the menu, settings and tutorial pictures (PNGs) from simple shapes, in the style of the
shop icons: a white glyph on a tinted disc, or a bare glyph for overlays. Run it from the
repository root; it rewrites assets/pictures/menu/."""
import math, os, struct, sys, zlib

OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "assets", "pictures", "menu")


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# Signed distances (negative inside), in pixels.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, t):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - t


def box(cx, cy, hw, hh, rad=0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + rad, abs(y - cy) - hh + rad
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rad
    return d


def segment(ax, ay, bx, by, t):
    def d(x, y):
        vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
        k = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
        return math.hypot(wx - vx * k, wy - vy * k) - t
    return d


def polygon(points):
    def d(x, y):
        best, inside = 1e9, False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
            k = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(wx - vx * k, wy - vy * k))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def cover(d):
    return max(0.0, min(1.0, 0.5 - d))


def render(name, glyph, disc=None, size=128, ink=(255, 255, 255)):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            col, a = [0.0, 0.0, 0.0], 0.0
            if disc:
                c = cover(circle(size / 2, size / 2, size / 2 - 2)(px, py))
                shade = 1.0 - 0.22 * (y / size)
                col = [disc[i] * shade for i in range(3)]
                a = c
            g = cover(glyph(px, py))
            col = [col[i] * (1 - g) + ink[i] * g if a > 0 else ink[i] for i in range(3)]
            a = g + a * (1 - g)
            row += [int(col[0]), int(col[1]), int(col[2]), int(255 * a)]
        rows.append(row)
    png(os.path.join(OUT, name + ".png"), size, size, rows)


BLUE, GREY, ORANGE, PINK, TEAL = (74, 140, 255), (140, 146, 160), (255, 138, 58), (240, 110, 170), (60, 190, 170)

speaker = polygon([(30, 52), (46, 52), (66, 34), (66, 94), (46, 76), (30, 76)])
waves = union(minus(ring(62, 64, 22, 3.5), box(44, 64, 22, 40)), minus(ring(62, 64, 36, 3.5), box(44, 64, 30, 50)))
cross = union(segment(80, 50, 104, 78, 4.5), segment(104, 50, 80, 78, 4.5))
slash = segment(30, 30, 98, 98, 5)
phone_body = minus(box(64, 64, 20, 34, 6), box(64, 62, 15, 24, 2))
buzz = union(segment(32, 48, 32, 80, 3.5), segment(96, 48, 96, 80, 3.5), segment(22, 54, 22, 74, 3.5), segment(106, 54, 106, 74, 3.5))
teeth = union(*[box(64 + 30 * math.cos(a), 64 + 30 * math.sin(a), 7, 7) for a in [i * math.pi / 4 for i in range(8)]])
gear = minus(union(circle(64, 64, 28), teeth), circle(64, 64, 11))
question = union(minus(ring(64, 50, 16, 5), box(46, 60, 18, 10)), segment(64, 66, 64, 76, 5), circle(64, 90, 5.5))
shield = minus(polygon([(64, 26), (96, 38), (92, 74), (64, 100), (36, 74), (32, 38)]), polygon([(64, 38), (84, 46), (81, 71), (64, 88)]))
back = union(segment(44, 44, 84, 84, 7), segment(84, 44, 44, 84, 7))


def figure(female):
    body = union(circle(64, 34, 13), segment(64, 52, 64, 78, 9), segment(64, 56, 44, 74, 5), segment(64, 56, 84, 74, 5),
                 segment(58, 80, 54, 108, 5.5), segment(70, 80, 74, 108, 5.5))
    if female:
        body = union(body, polygon([(64, 54), (86, 94), (42, 94)]), circle(64, 30, 15))
    return body


def finger(pressed):
    tip = 40 if not pressed else 48
    hand = union(segment(64, tip, 64, 84, 10), box(70, 96, 18, 16, 8), segment(78, 78, 84, 92, 7), segment(52, 86, 44, 96, 7))
    if pressed:
        hand = union(hand, ring(64, tip - 4, 18, 3))
    return hand


phone = union(minus(box(128, 128, 84, 122, 18), box(128, 128, 74, 104, 6)), circle(128, 238, 6))
shine = polygon([(48, 0), (80, 0), (32, 128), (0, 128)])

render("sound_on", union(speaker, waves), BLUE)
render("sound_off", union(speaker, cross), GREY)
render("vibrate_on", union(phone_body, buzz), ORANGE)
render("vibrate_off", union(phone_body, slash), GREY)
render("settings", gear, GREY)
render("tutorial", question, TEAL)
render("privacy", shield, BLUE)
render("back", back, (230, 80, 80))
render("male", figure(False), BLUE)
render("female", figure(True), PINK)
render("finger_hold", finger(True))
render("finger_released", finger(False))
render("phone", phone, None, size=256, ink=(30, 34, 44))
render("shine", shine, None, ink=(255, 255, 255))
