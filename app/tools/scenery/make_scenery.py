#!/usr/bin/env python3
"""Draws the level scenery and the 3D coin: low-poly OBJ models with vertex colours
(assets/models/), and one prefab per level theme (assets/prefabs/themes/) that lays out
its ground, distant hills, trees, rocks and clouds behind the course and names its sky record.
Run from the repository root; the output is the same byte for byte on every run."""
import json, math, os, sys

sys.path.insert(0, os.path.dirname(__file__))
from objmesh import Mesh, blob, cone, noise, prism, ring  # noqa: E402

ROOT = os.getcwd()
MODELS = os.path.join(ROOT, "assets", "models")

# Per theme: ground, hill, foliage (two tones), trunk, rock and the tree kinds it grows.
THEMES = {
    "Meadow": dict(ground=(0.47, 0.72, 0.36), hill=(0.40, 0.64, 0.36), leaf=(0.36, 0.70, 0.30),
                   leaf2=(0.26, 0.56, 0.28), trunk=(0.52, 0.36, 0.22), rock=(0.62, 0.62, 0.66),
                   trees=("round", "pine")),
    "Autumn": dict(ground=(0.66, 0.62, 0.34), hill=(0.62, 0.50, 0.30), leaf=(0.93, 0.52, 0.20),
                   leaf2=(0.80, 0.30, 0.18), trunk=(0.45, 0.30, 0.20), rock=(0.58, 0.54, 0.50),
                   trees=("round", "round", "pine")),
    "Snow": dict(ground=(0.90, 0.94, 0.98), hill=(0.82, 0.88, 0.96), leaf=(0.22, 0.46, 0.38),
                 leaf2=(0.94, 0.97, 1.00), trunk=(0.40, 0.30, 0.24), rock=(0.56, 0.60, 0.68),
                 trees=("pine",)),
    "Desert": dict(ground=(0.92, 0.78, 0.52), hill=(0.88, 0.66, 0.42), leaf=(0.36, 0.62, 0.36),
                   leaf2=(0.30, 0.52, 0.30), trunk=(0.36, 0.58, 0.34), rock=(0.80, 0.46, 0.30),
                   trees=("cactus",)),
}


def round_tree(t):
    m = Mesh()
    prism(m, (0, 0, 0), 0.12, 1.0, 6, t["trunk"])
    rnd = noise(11)
    blob(m, (0, 1.55, 0), (0.75, 0.7, 0.75), 5, 8, t["leaf"], jitter=lambda i, j: 0.88 + 0.24 * rnd(),
         shade=lambda f: tuple(a + (b - a) * f for a, b in zip(t["leaf"], t["leaf2"])))
    return m


def pine(t):
    m = Mesh()
    prism(m, (0, 0, 0), 0.1, 0.6, 6, t["trunk"])
    for k, (y, r, h) in enumerate(((0.5, 0.75, 1.0), (1.05, 0.6, 0.85), (1.55, 0.42, 0.75))):
        cone(m, (0, y, 0), r, h, 8, t["leaf2"] if k == 2 and t["leaf2"][0] > 0.9 else t["leaf"], phase=0.3 * k)
    return m


def cactus(t):
    m = Mesh()
    prism(m, (0, 0, 0), 0.16, 1.6, 8, t["trunk"], top_colour=t["leaf"])
    prism(m, (0.16, 0.6, 0), 0.09, 0.22, 6, t["trunk"])
    prism(m, (0.3, 0.6, 0), 0.09, 0.6, 6, t["trunk"], top_colour=t["leaf"])
    prism(m, (-0.16, 0.9, 0), 0.08, 0.2, 6, t["trunk"])
    prism(m, (-0.28, 0.9, 0), 0.08, 0.45, 6, t["trunk"], top_colour=t["leaf"])
    return m


def rock(t, seed):
    m = Mesh()
    rnd = noise(seed)
    base = t["rock"]
    blob(m, (0, 0.3, 0), (0.6, 0.45, 0.5), 4, 7, base, jitter=lambda i, j: 0.8 + 0.35 * rnd(),
         shade=lambda f: tuple(c * (1.05 - 0.25 * f) for c in base))
    return m


def hill(t):
    """A wide low dome, paler towards its top (the light catches it)."""
    m = Mesh()
    rnd = noise(5)
    blob(m, (0, 0, 0), (1.0, 0.45, 0.8), 8, 14, t["hill"], jitter=lambda i, j: 0.94 + 0.1 * rnd(),
         shade=lambda f: tuple(min(1.0, c * (1.12 - 0.2 * f)) for c in t["hill"]))
    return m


def cloud():
    m = Mesh()
    rnd = noise(23)
    for (x, y, z, r) in ((0, 0, 0, 1.0), (0.95, -0.15, 0.1, 0.75), (-0.9, -0.2, -0.1, 0.7), (0.35, 0.45, 0, 0.65)):
        blob(m, (x, y, z), (r, r * 0.7, r * 0.8), 4, 8, (1, 1, 1), jitter=lambda i, j: 0.9 + 0.2 * rnd(),
             shade=lambda f: (1.0 - 0.14 * f, 1.0 - 0.12 * f, 1.0 - 0.06 * f))
    return m


def coin():
    """The coin in the unit cylinder's frame (axis Y, height 2, diameter 1; the prefabs flatten
    it): a rim, a recessed face and a raised star on both sides. Colours are shades that the
    coin's own tint multiplies."""
    m = Mesh()
    n = 24
    rim, face, star = (0.88, 0.88, 0.88), (1.0, 1.0, 1.0), (0.86, 0.86, 0.86)
    outer_lo = ring(0, -1, 0, 0.5, n)
    outer_hi = ring(0, 1, 0, 0.5, n)
    for i in range(n):
        j = (i + 1) % n
        m.face([outer_lo[i], outer_lo[j], outer_hi[j], outer_hi[i]], rim)
    for side in (1, -1):
        y_rim, y_face, y_star = side * 1.0, side * 0.7, side * 0.95
        inner = ring(0, y_rim, 0, 0.42, n)
        outer = outer_hi if side == 1 else outer_lo
        sunk_wall = ring(0, y_face, 0, 0.42, n)
        for i in range(n):
            j = (i + 1) % n
            q = [outer[i], outer[j], inner[j], inner[i]]
            m.face(q if side == 1 else list(reversed(q)), rim)
            w = [inner[i], inner[j], sunk_wall[j], sunk_wall[i]]
            m.face(w if side == 1 else list(reversed(w)), rim)
        m.face(sunk_wall if side == 1 else list(reversed(sunk_wall)), face)
        pts = []
        for k in range(10):
            a = math.pi / 2 + math.pi * k / 5
            r = 0.28 if k % 2 == 0 else 0.12
            pts.append((r * math.cos(a), r * math.sin(a)))
        top = [(x, y_star, -z) for x, z in pts]
        low = [(x, y_face, -z) for x, z in pts]
        for k in range(10):
            l2 = (k + 1) % 10
            q = [low[k], low[l2], top[l2], top[k]]
            m.face(q if side == 1 else list(reversed(q)), star)
        centre_top = (0, y_star, 0)
        for k in range(10):
            tri = [top[k], top[(k + 1) % 10], centre_top]
            m.face(tri if side == 1 else list(reversed(tri)), star)
    return m


def model_files():
    files = {"coin.obj": (coin(), "the coin: rim, recessed faces, a raised star"),
             "scenery/cloud.obj": (cloud(), "a cloud of four puffs")}
    for name, t in THEMES.items():
        low = name.lower()
        files["scenery/%s_hill.obj" % low] = (hill(t), name + " distant hill")
        files["scenery/%s_rock.obj" % low] = (rock(t, 7), name + " rock")
        for kind in sorted(set(t["trees"])):
            make = {"round": round_tree, "pine": pine, "cactus": cactus}[kind]
            files["scenery/%s_%s.obj" % (low, kind)] = (make(t), name + " " + kind)
    return files


def obj(name, model, pos, scale, yaw, material=None, shadows=True):
    comp = {"type": "MeshRenderer", "mesh": "Model", "model": "models/" + model, "color": "#FFFFFF"}
    if material:
        comp["material"] = "data/materials/%s.json" % material
    if not shadows:
        comp["castShadows"] = False
    return {"name": name, "position": [round(v, 2) for v in pos], "rotation": [0, round(yaw, 1), 0],
            "scale": [round(v, 2) for v in scale], "components": [comp]}


def theme_prefab(name, t):
    """Scenery behind the course (the camera looks along -x from +x; courses run along +z from
    z = -4 to about 60, floating above a valley floor at y = -14)."""
    low = name.lower()
    rnd = noise(1000 + sum(map(ord, name)))
    floor = -14.0
    ground = {"name": "Ground", "position": [-120, floor, 60], "scale": [40, 1, 40],
              "components": [{"type": "MeshRenderer", "mesh": "Plane", "color": "#%02X%02X%02X" % tuple(int(c * 255) for c in t["ground"]),
                              "castShadows": False}]}
    hills = []
    for k in range(9):
        z = -80 + k * 30 + rnd() * 12
        x = -95 - rnd() * 50
        s = 28 + rnd() * 22
        hills.append(obj("Hill", "scenery/%s_hill.obj" % low, (x, floor, z), (s, s * (0.7 + rnd() * 0.6), s), rnd() * 360, shadows=False))
    trees = []
    kinds = t["trees"]
    for k in range(26):
        z = -30 + k * 5.5 + rnd() * 3
        x = -20 - rnd() * 36
        s = 2.4 + rnd() * 2
        kind = kinds[int(rnd() * len(kinds)) % len(kinds)]
        trees.append(obj("Tree", "scenery/%s_%s.obj" % (low, kind), (x, floor, z), (s, s, s), rnd() * 360))
    rocks = []
    for k in range(10):
        z = -20 + k * 13 + rnd() * 6
        x = -18 - rnd() * 24
        s = 1.5 + rnd() * 2.5
        rocks.append(obj("Rock", "scenery/%s_rock.obj" % low, (x, floor, z), (s, s * 0.8, s), rnd() * 360))
    clouds = []
    for k in range(8):
        z = -40 + k * 22 + rnd() * 10
        x = -100 - rnd() * 70
        y = 22 + rnd() * 18
        s = 6 + rnd() * 5
        clouds.append(obj("Cloud", "scenery/cloud.obj", (x, y, z), (s * 1.6, s * 0.6, s), 0, material="Cloud", shadows=False))
    return {"name": "Theme" + name,
            "components": [{"type": "Sky", "settings": "data/sky/%s.json" % name}],
            # Nearest first: the far layers then fail the depth test instead of being shaded over.
            "children": [{"name": "Rocks", "children": rocks},
                         {"name": "Trees", "children": trees},
                         {"name": "Clouds", "children": clouds},
                         {"name": "Hills", "children": hills},
                         ground]}


def outputs():
    """Every file this script writes, relative path to text."""
    out = {}
    for rel, (mesh, comment) in model_files().items():
        out["assets/models/" + rel] = mesh.text(comment + " (app/tools/scenery/make_scenery.py)")
    for name, t in THEMES.items():
        out["assets/prefabs/themes/%s.json" % name] = json.dumps(theme_prefab(name, t), indent=1) + "\n"
    return out


def main(argv):
    root = argv[1] if len(argv) > 1 else ROOT
    for rel, text in outputs().items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv)
