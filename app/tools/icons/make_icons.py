#!/usr/bin/env python3
"""Draws the shop's skin and trick icons (128x128 PNGs) from the catalogues' own data, so every
catalogue entry has a picture: a tinted disc with the figure's silhouette in its pose."""
import json, math, os, struct, sys, zlib

SIZE = 128


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def hue(name):
    h = (zlib.crc32(name.encode()) % 360) / 360.0
    i, f = int(h * 6), h * 6 - int(h * 6)
    v, s = 0.85, 0.55
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]


def segments(pose):
    """Head centre and limb segments of a stick figure, in icon pixels."""
    cx, cy = 64, 66
    hip = (cx, cy + 8)
    neck = (cx, cy - 22)
    legs = {"tuck": [((cx, cy + 8), (cx + 18, cy - 2)), ((cx + 18, cy - 2), (cx + 8, cy + 18))],
            "pike": [((cx, cy + 8), (cx + 30, cy - 18))],
            "star": [((cx, cy + 8), (cx - 22, cy + 36)), ((cx, cy + 8), (cx + 22, cy + 36))],
            "superman": [((cx, cy + 8), (cx - 34, cy + 14))]}
    arms = {"star": [(neck, (cx - 30, cy - 40)), (neck, (cx + 30, cy - 40))],
            "superman": [(neck, (cx + 34, cy - 28))],
            "tuck": [(neck, (cx + 16, cy + 2))]}
    segs = [(neck, hip)] + legs.get(pose, [((cx, cy + 8), (cx - 10, cy + 38)), ((cx, cy + 8), (cx + 10, cy + 38))])
    segs += arms.get(pose, [(neck, (cx - 22, cy + 2)), (neck, (cx + 22, cy + 2))])
    return (cx, cy - 34), segs


def draw(path, name, pose, outline=False):
    r, g, b = hue(name)
    head, segs = segments(pose)
    px = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot(x - 63.5, y - 63.5)
            if d > 62:
                row += [0, 0, 0, 0]
                continue
            shade = 1.0 - 0.25 * (y / SIZE)
            col = [int(255 * r * shade), int(255 * g * shade), int(255 * b * shade), 255]
            ink = math.hypot(x - head[0], y - head[1]) < 11
            for (ax, ay), (bx, by) in segs:
                vx, vy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / float(vx * vx + vy * vy or 1)))
                if math.hypot(x - (ax + t * vx), y - (ay + t * vy)) < 5:
                    ink = True
            if outline:
                col = [0, 0, 0, 0]  # the outline variant: the figure and the ring on clear
            if ink:
                col = [250, 250, 245, 255]
            if d > 58:
                col = [255, 255, 255, 255]
            row += col
        px.append(row)
    png(path, px)


def main(assets):
    for catalogue, key in (("SkinSettings.json", "skinDatasList"), ("TrickSettings.json", "trickDatasList")):
        data = json.load(open(os.path.join(assets, "data", catalogue)))
        for entry in data.get(key, []):
            name = entry["id"]
            pose = "stand"
            for p in ("tuck", "pike", "star", "superman", "layout"):
                if p in name.lower():
                    pose = p
            draw(os.path.join(assets, entry["icon"]), name, pose)
            if entry.get("iconOutline"):
                draw(os.path.join(assets, entry["iconOutline"]), name, pose, outline=True)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "..", "assets"))
