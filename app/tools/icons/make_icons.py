#!/usr/bin/env python3
"""Draws the shop's skin and trick icons (128x128 PNGs) from the catalogues' own data, so every
catalogue entry has a picture: a tinted disc with the figure's silhouette in its pose. A skin's
figure wears its body model's colours (head, shirt, trousers, shoes), and every hat item gets a
picture of the hat in its model's colour (app/tools/skins/make_skins.py holds both)."""
import json, math, os, struct, sys, zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "skins"))
import make_skins  # noqa: E402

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


def rgb(hexcol):
    return [int(hexcol[i:i + 2], 16) for i in (1, 3, 5)]


def draw(path, name, pose, outline=False, look=None):
    r, g, b = hue(name)
    head, segs = segments(pose)
    # With a look, the body is drawn in the model's colours: the trunk and arms in the shirt's,
    # the legs in the trousers', the head in the skin's, on a disc of the trousers' tone.
    paint = None
    if look:
        tone, shirt, trousers, shoes = (rgb(c) for c in look["colors"])
        paint = {"head": tone, "trunk": shirt, "legs": trousers, "shoes": shoes}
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
            ink = None
            if math.hypot(x - head[0], y - head[1]) < 11:
                ink = "head"
            for k, ((ax, ay), (bx, by)) in enumerate(segs):
                vx, vy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / float(vx * vx + vy * vy or 1)))
                if math.hypot(x - (ax + t * vx), y - (ay + t * vy)) < (6 if paint else 5):
                    part = "trunk" if k == 0 or ay < head[1] + 20 else ("shoes" if t > 0.8 else "legs")
                    ink = ink or part
            if paint and not outline:
                col = [int(c * 0.55 + 255 * 0.45) for c in paint["legs"]] + [255]
            if outline:
                col = [0, 0, 0, 0]  # the outline variant: the figure and the ring on clear
            if ink:
                col = (paint[ink] + [255]) if paint and not outline else [250, 250, 245, 255]
            if d > 58:
                col = [255, 255, 255, 255]
            row += col
        px.append(row)
    png(path, px)


def draw_hat(path, hexcol, kind):
    """A hat on a pale disc: its outline from the kind, filled with the model's colour."""
    c = rgb(hexcol) if hexcol else [200, 200, 200]
    px = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot(x - 63.5, y - 63.5)
            if d > 62:
                row += [0, 0, 0, 0]
                continue
            col = [236, 240, 245, 255]
            u, v = x - 64, 96 - y  # v up from the brim
            inside = {
                "TopHat": (abs(u) < 44 and 0 <= v < 8) or (abs(u) < 24 and 0 <= v < 60),
                "Cap": (u * u + (v * 1.6) ** 2 < 36 * 36 and v >= 0) or (0 <= u < 52 and 0 <= v < 7),
                "PartyHat": 0 <= v < 70 and abs(u) < 30 * (1 - v / 70.0),
                "Beanie": (u * u + (v * 1.2) ** 2 < 38 * 38 and v >= 0) or math.hypot(u, v - 36) < 10,
                "Crown": 0 <= v < 26 + (18 if (u // 10) % 2 == 0 else 0) and abs(u) < 36,
            }.get(kind, False)
            if kind == "Default":
                inside = abs(math.hypot(u, v - 30) - 30) < 5 or (abs(u - v + 30) < 5 and abs(u) < 22)
                c = [200, 60, 60]
            if inside:
                col = c + [255]
            if d > 58:
                col = [255, 255, 255, 255]
            row += col
        px.append(row)
    png(path, px)


def main(assets):
    items = os.path.join(assets, "data", "items")
    if os.path.isdir(items):
        colours = {h[0]: h[3] for h in make_skins.HATS}
        for name in sorted(os.listdir(items)):
            item = json.load(open(os.path.join(items, name)))
            if item.get("Icon"):
                draw_hat(os.path.join(assets, item["Icon"]), colours.get(item["ID"]), item["ID"])
    for catalogue, key in (("SkinSettings.json", "skinDatasList"), ("TrickSettings.json", "trickDatasList")):
        data = json.load(open(os.path.join(assets, "data", catalogue)))
        for entry in data.get(key, []):
            name = entry["id"]
            pose = "stand"
            for p in ("tuck", "pike", "star", "superman", "layout"):
                if p in name.lower():
                    pose = p
            look = make_skins.LOOKS.get(name) if key == "skinDatasList" else None
            draw(os.path.join(assets, entry["icon"]), name, pose, look=look)
            if entry.get("iconOutline"):
                draw(os.path.join(assets, entry["iconOutline"]), name, pose, outline=True, look=look)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "..", "assets"))
