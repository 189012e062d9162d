#!/usr/bin/env python3
"""Writes the body looks of the skin catalogue and the hats, reproducibly and from nothing but
this file: OBJ accessory and hat shapes (assets/models/skins, assets/models/hats), one body
model per skin under the ragdoll's skin parent (assets/prefabs/ragdoll/Ragdoll.json, the
"Skin" object: a child named after each skin id, with its colours, part shapes, accessories
and the head node its hats sit on), the hat prefabs (assets/prefabs/hats) and the hat items
(assets/data/items). Run from the repository root; then run app/tools/icons/make_icons.py for
the icons."""
import json, math, os, sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
ASSETS = os.path.join(ROOT, "assets")

# ---- OBJ shapes -------------------------------------------------------------------------

class Mesh:
    def __init__(self):
        self.v, self.f = [], []

    def add(self, verts, faces):
        base = len(self.v)
        self.v += verts
        self.f += [[base + i for i in face] for face in faces]
        return self

    def text(self, comment):
        out = ["# " + comment]
        out += ["v %.4f %.4f %.4f" % p for p in self.v]
        out += ["f " + " ".join(str(i + 1) for i in face) for face in self.f]
        return "\n".join(out) + "\n"


def ring(r, y, n, phase=0.0):
    return [(r * math.cos(phase + 2 * math.pi * i / n), y, r * math.sin(phase + 2 * math.pi * i / n)) for i in range(n)]


def frustum(m, r0, r1, y0, y1, n=20, cap0=True, cap1=True):
    """A cylinder or cone piece along Y from radius r0 at y0 to r1 at y1."""
    verts = ring(r0, y0, n) + ring(r1, y1, n)
    faces = [[i, (i + 1) % n, n + (i + 1) % n, n + i][::-1] for i in range(n)]
    if cap0:
        faces.append(list(range(n)))
    if cap1:
        faces.append(list(range(2 * n - 1, n - 1, -1)))
    return m.add(verts, faces)


def dome(m, r, y0, rows=6, n=20, squash=1.0):
    """A half sphere on y0, opening down."""
    verts, faces = [], []
    for k in range(rows):
        a = (math.pi / 2) * k / rows
        verts += ring(r * math.cos(a), y0 + squash * r * math.sin(a), n)
    verts.append((0, y0 + squash * r, 0))
    for k in range(rows - 1):
        for i in range(n):
            a, b = k * n + i, k * n + (i + 1) % n
            faces.append([b, a, a + n, b + n])
    top = len(verts) - 1
    for i in range(n):
        faces.append([(rows - 1) * n + (i + 1) % n, (rows - 1) * n + i, top])
    faces.append(list(range(n)))
    return m.add(verts, faces)


def box(m, cx, cy, cz, sx, sy, sz):
    x0, x1, y0, y1, z0, z1 = cx - sx / 2, cx + sx / 2, cy - sy / 2, cy + sy / 2, cz - sz / 2, cz + sz / 2
    verts = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0), (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    faces = [[0, 3, 2, 1], [4, 5, 6, 7], [0, 1, 5, 4], [3, 7, 6, 2], [0, 4, 7, 3], [1, 2, 6, 5]]
    return m.add(verts, faces)


def torus(m, R, r, y, n=24, k=8):
    verts, faces = [], []
    for i in range(n):
        a = 2 * math.pi * i / n
        for j in range(k):
            b = 2 * math.pi * j / k
            rr = R + r * math.cos(b)
            verts.append((rr * math.cos(a), y + r * math.sin(b), rr * math.sin(a)))
    for i in range(n):
        for j in range(k):
            a, b = i * k + j, i * k + (j + 1) % k
            c, d = ((i + 1) % n) * k + (j + 1) % k, ((i + 1) % n) * k + j
            faces.append([a, b, c, d])
    return m.add(verts, faces)


def crown(m, r, h, points=6):
    n = points * 2
    base = ring(r, 0, n)
    top = [(r * math.cos(2 * math.pi * i / n), h if i % 2 == 0 else h * 0.45, r * math.sin(2 * math.pi * i / n)) for i in range(n)]
    faces = [[i, (i + 1) % n, n + (i + 1) % n, n + i][::-1] for i in range(n)]
    faces.append(list(range(n)))
    return m.add(base + top, faces)


# Sizes are in metres around the attach point; the head is a ball of 0.22 m.
SHAPES = {
    "hats/TopHat": lambda m: frustum(frustum(m, 0.16, 0.16, 0.0, 0.015), 0.085, 0.09, 0.015, 0.19),
    "hats/Cap": lambda m: box(dome(m, 0.115, 0.0, squash=0.6), 0.0, 0.01, 0.13, 0.16, 0.015, 0.12),
    "hats/Crown": lambda m: crown(m, 0.1, 0.11),
    "hats/PartyHat": lambda m: frustum(m, 0.09, 0.005, 0.0, 0.22, n=16),
    "hats/Beanie": lambda m: dome(dome(m, 0.118, 0.0, squash=0.8), 0.035, 0.09),
    "skins/Antenna": lambda m: dome(frustum(m, 0.01, 0.01, 0.0, 0.16, n=8), 0.03, 0.16, squash=2.0),
    "skins/Headband": lambda m: torus(m, 0.112, 0.018, 0.0),
    "skins/Visor": lambda m: dome(m, 0.11, 0.0, squash=0.5),
    "skins/Goggles": lambda m: frustum(frustum(m, 0.035, 0.035, 0.0, 0.04, n=12), 0.035, 0.035, 0.0, 0.04, n=12) if False else
        box(box(m, -0.05, 0, 0, 0.07, 0.05, 0.04), 0.05, 0, 0, 0.07, 0.05, 0.04),
    "skins/Flipper": lambda m: m.add([(-0.06, 0, -0.1), (0.06, 0, -0.1), (0.1, 0, 0.2), (-0.1, 0, 0.2),
                                      (-0.06, 0.03, -0.1), (0.06, 0.03, -0.1), (0.1, 0.01, 0.2), (-0.1, 0.01, 0.2)],
                                     [[0, 1, 2, 3], [4, 7, 6, 5], [0, 4, 5, 1], [3, 2, 6, 7], [0, 3, 7, 4], [1, 5, 6, 2]]),
    "skins/Ponytail": lambda m: frustum(m, 0.05, 0.01, 0.0, 0.2, n=12),
    "skins/KnightHelmet": lambda m: box(frustum(m, 0.13, 0.13, -0.13, 0.12, n=8), 0.0, 0.02, 0.125, 0.16, 0.025, 0.02),
    "skins/Plume": lambda m: frustum(m, 0.03, 0.0, 0.0, 0.14, n=8),
    "skins/Ruff": lambda m: torus(m, 0.1, 0.035, 0.0, k=6),
}

# ---- Skin looks -------------------------------------------------------------------------

PARTS = [  # mesh object, bone id, region, default primitive, default scale
    ("PelvisMesh", "pelvis", "Trousers", "Box", [0.3, 0.15, 0.2]),
    ("MiddleSpineMesh", "middleSpine", "Shirt", "Box", [0.28, 0.2, 0.17]),
    ("SpineMesh", "spine", "Shirt", "Box", [0.34, 0.3, 0.2]),
    ("HeadMesh", "head", "Skin", "Sphere", [0.22, 0.22, 0.22]),
    ("LeftUpArmMesh", "leftUpArm", "Shirt", "Capsule", [0.09, 0.15, 0.09]),
    ("LeftLowArmMesh", "leftLowArm", "Skin", "Capsule", [0.08, 0.15, 0.08]),
    ("RightUpArmMesh", "rightUpArm", "Shirt", "Capsule", [0.09, 0.15, 0.09]),
    ("RightLowArmMesh", "rightLowArm", "Skin", "Capsule", [0.08, 0.15, 0.08]),
    ("LeftThighMesh", "leftThigh", "Trousers", "Capsule", [0.14, 0.215, 0.14]),
    ("LeftShinMesh", "leftShin", "Trousers", "Capsule", [0.11, 0.21, 0.11]),
    ("LeftFootMesh", "leftFoot", "Shoes", "Box", [0.1, 0.08, 0.25]),
    ("RightThighMesh", "rightThigh", "Trousers", "Capsule", [0.14, 0.215, 0.14]),
    ("RightShinMesh", "rightShin", "Trousers", "Capsule", [0.11, 0.21, 0.11]),
    ("RightFootMesh", "rightFoot", "Shoes", "Box", [0.1, 0.08, 0.25]),
]

TONE = "#F5CCA8"
# colours (skin, shirt, trousers, shoes); "shapes": part -> (primitive, scale factors);
# "regions": part -> region; "acc": (part, model or primitive, position, scale, colour);
# "hat": the head node's height above the head's centre.
LOOKS = {
    "Man_default": dict(colors=(TONE, "#408CF2", "#33384D", "#F2F2F2")),
    "Woman_default": dict(colors=(TONE, "#E8489A", "#F2E6D0", "#C0304F"),
                          acc=[("head", "skins/Ponytail", [0, 0.04, -0.1], [1, 1, 1], "#6B3F22", [-120, 0, 0])]),
    "Skater": dict(colors=("#D9A27A", "#F28C28", "#3B5B8C", "#222222"),
                   shapes={"LeftThighMesh": ("Capsule", [1.25, 1, 1.25]), "RightThighMesh": ("Capsule", [1.25, 1, 1.25]),
                           "LeftFootMesh": ("Box", [1.2, 1.3, 1.1]), "RightFootMesh": ("Box", [1.2, 1.3, 1.1])}),
    "Gymnast": dict(colors=(TONE, "#D7263D", "#D7263D", "#F5CCA8"),
                    regions={"LeftShinMesh": "Skin", "RightShinMesh": "Skin", "LeftThighMesh": "Skin", "RightThighMesh": "Skin"},
                    shapes={n: ("Capsule", [0.8, 1, 0.8]) for n in ("LeftUpArmMesh", "RightUpArmMesh", "LeftThighMesh", "RightThighMesh", "LeftShinMesh", "RightShinMesh")}),
    "Robot": dict(colors=("#B8C0CC", "#7A8696", "#596270", "#3A3F47"),
                  shapes=dict({"HeadMesh": ("Box", [0.95, 0.9, 0.95])},
                              **{n: ("Box", [1, 1.6, 1]) for n in ("LeftUpArmMesh", "RightUpArmMesh", "LeftLowArmMesh", "RightLowArmMesh",
                                                                  "LeftThighMesh", "RightThighMesh", "LeftShinMesh", "RightShinMesh")}),
                  acc=[("head", "skins/Antenna", [0, 0.1, 0], [1, 1, 1], "#E53935", [0, 0, 0]),
                       ("head", "Box", [0, 0.02, 0.105], [0.15, 0.04, 0.01], "#40E0FF", [0, 0, 0])], hat=0.1),
    "Ninja": dict(colors=("#1C1C1F", "#26262B", "#1C1C1F", "#111111"),
                  acc=[("head", "skins/Headband", [0, 0.03, 0], [1, 1, 1], "#D32F2F", [0, 0, 0]),
                       ("head", "Box", [0, 0.02, 0.1], [0.14, 0.035, 0.02], "#F5CCA8", [0, 0, 0])]),
    "Astronaut": dict(colors=("#F4F4F4", "#EDEDED", "#E0E0E0", "#9E9E9E"),
                      shapes={"HeadMesh": ("Sphere", [1.35, 1.35, 1.35]), "SpineMesh": ("Box", [1.1, 1.05, 1.1])},
                      acc=[("head", "skins/Visor", [0, -0.01, 0.07], [1.1, 1.0, 1.0], "#F2B233", [90, 0, 0]),
                           ("spine", "Box", [0, 0, -0.16], [0.26, 0.3, 0.12], "#BDBDBD", [0, 0, 0])], hat=0.15),
    "Diver": dict(colors=(TONE, "#111111", "#111111", "#F2C200"),
                  acc=[("head", "skins/Goggles", [0, 0.03, 0.1], [1, 1, 1], "#F2C200", [0, 0, 0]),
                       ("leftFoot", "skins/Flipper", [0, -0.04, 0.05], [1, 1, 1], "#F2C200", [0, 0, 0]),
                       ("rightFoot", "skins/Flipper", [0, -0.04, 0.05], [1, 1, 1], "#F2C200", [0, 0, 0])]),
    "Clown": dict(colors=("#FFFFFF", "#8E44AD", "#27AE60", "#E53935"),
                  shapes={"SpineMesh": ("Sphere", [1.1, 1.4, 1.5]), "MiddleSpineMesh": ("Sphere", [1.2, 1.4, 1.5]),
                          "LeftFootMesh": ("Box", [1.5, 1.2, 1.5]), "RightFootMesh": ("Box", [1.5, 1.2, 1.5])},
                  acc=[("head", "Sphere", [0, 0, 0.11], [0.06, 0.06, 0.06], "#E53935", [0, 0, 0]),
                       ("spine", "skins/Ruff", [0, 0.15, 0], [1, 1, 1], "#F9E79F", [0, 0, 0])]),
    "Knight": dict(colors=("#C7CDD4", "#9AA3AD", "#7D8691", "#5A626B"),
                   shapes={"SpineMesh": ("Box", [1.12, 1.05, 1.2]), "LeftUpArmMesh": ("Sphere", [1.5, 1.1, 1.5]),
                           "RightUpArmMesh": ("Sphere", [1.5, 1.1, 1.5])},
                   acc=[("head", "skins/KnightHelmet", [0, 0, 0], [1, 1, 1], "#AEB6BF", [0, 0, 0]),
                        ("head", "skins/Plume", [0, 0.12, 0], [1, 1, 1], "#C0392B", [0, 0, 0])], hat=0.13),
}

HATS = [  # id, name, price, colour, order
    ("TopHat", "Top Hat", 100, "#222226", 1),
    ("Cap", "Cap", 200, "#1E88E5", 2),
    ("PartyHat", "Party Hat", 300, "#F06292", 3),
    ("Beanie", "Beanie", 400, "#43A047", 4),
    ("Crown", "Crown", 500, "#FFC107", 5),
]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def shape(name, mesh, scale, colour, position=(0, 0, 0), rotation=None):
    comp = {"type": "MeshRenderer", "color": colour}
    if "/" in mesh:
        comp.update(mesh="Model", model="models/%s.obj" % mesh)
    else:
        comp["mesh"] = mesh
    o = {"name": name, "scale": list(scale), "position": list(position), "components": [comp]}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def skin_model(skin_id, look, shown):
    skin, shirt, trousers, shoes = look["colors"]
    colour = {"Skin": skin, "Shirt": shirt, "Trousers": trousers, "Shoes": shoes}
    children = []
    for name, bone, region, prim, scale in PARTS:
        region = look.get("regions", {}).get(name, region)
        prim2, k = look.get("shapes", {}).get(name, (prim, [1, 1, 1]))
        kids = [shape("Shape", prim2, [round(a * b, 4) for a, b in zip(scale, k)], "#FFFFFF")]
        if bone == "pelvis":
            # The pelvis casts the body's blob shadow; on the player's layer the ground ray passes the body.
            kids[0]["layer"] = "Player"
            kids[0]["components"][0]["blobShadow"] = 0.4
        # Accessories sit one level down, where the skin's paint does not reach.
        extras = [shape("Accessory", mesh, sc, col, pos, rot if any(rot) else None)
                  for part, mesh, pos, sc, col, rot in look.get("acc", []) if part == bone]
        if extras:
            kids.append({"name": "Extras", "children": extras})
        if bone == "head":
            kids.append({"id": "hat_" + skin_id, "name": "HatAnchor", "position": [0, look.get("hat", 0.1), 0]})
        children.append({"name": name, "components": [{"type": "BodyPartMesh", "part": "#" + bone, "region": region}], "children": kids})
    # Accessories keep their own colours: the skin only paints the part shapes.
    # The developer editor may repaint the shirt and trousers of the skin being worn.
    access = {"type": "ScriptAccess", "scriptType": "RagdollSkin", "variableFields": [
        {"nameVariable": "skinColor", "exposed": False},
        {"nameVariable": "shirtColor", "exposed": True, "uEvent": ["Apply"]},
        {"nameVariable": "trousersColor", "exposed": True, "uEvent": ["Apply"]},
        {"nameVariable": "shoesColor", "exposed": False}]}
    return {"name": skin_id, "active": shown, "components": [{"type": "RagdollSkin", "skinColor": skin, "shirtColor": shirt,
                                             "trousersColor": trousers, "shoesColor": shoes}, access], "children": children}


def main():
    for key, build in SHAPES.items():
        write(os.path.join(ASSETS, "models", key + ".obj"), build(Mesh()).text(key + ", written by app/tools/skins/make_skins.py"))
    catalogue = json.load(open(os.path.join(ASSETS, "data", "SkinSettings.json")))
    ids = [s["id"] for s in catalogue["skinDatasList"]]
    missing = [i for i in ids if i not in LOOKS]
    if missing:
        sys.exit("no look for skins: " + ", ".join(missing))

    # Only the skin parent's text is rewritten; the rest of the ragdoll file stays as it is.
    ragdoll_path = os.path.join(ASSETS, "prefabs", "ragdoll", "Ragdoll.json")
    text = open(ragdoll_path).read()
    ragdoll = json.loads(text)
    index = next(k for k, c in enumerate(ragdoll["children"]) if c.get("id") == "skin")
    start = text.index('{\n   "id": "skin"')
    end = text.index('{\n   "id": "%s"' % ragdoll["children"][index + 1]["id"])
    skin = {"id": "skin", "name": "Skin",
            "components": [{"type": "HatSkinController", "DefaultHatParent": "#hat_" + ids[0],
                            "HatGroups": [{"HatParent": "#hat_" + i, "SkinNames": [i]} for i in ids[1:]], "HatEffects": []}],
            "children": [skin_model(i, LOOKS[i], k == 0) for k, i in enumerate(ids)]}
    block = '{\n   "id": "skin",\n   "name": "Skin",\n   "components": ' + json.dumps(skin["components"]) + ',\n   "children": [\n'
    rows = []
    for model in skin["children"]:
        rows.append('    {"name": %s, "active": %s, "components": %s, "children": [\n%s\n    ]}' % (
            json.dumps(model["name"]), json.dumps(model["active"]), json.dumps(model["components"]),
            ",\n".join("     " + json.dumps(part) for part in model["children"])))
    block += ",\n".join(rows) + "\n   ]\n  },\n  "
    text = text[:start] + block + text[end:]
    json.loads(text)  # still one valid file
    write(ragdoll_path, text)

    items = [{"ID": "Default", "ItemType": "Default", "UnlockedByDefault": True, "Name": "No Hat", "Order": 0,
              "Price": 0, "Icon": "pictures/hats/Default.png", "Prefab": ""}]
    for hid, name, price, colour, order in HATS:
        write(os.path.join(ASSETS, "prefabs", "hats", hid + ".json"),
              json.dumps(dict(shape(hid, "hats/" + hid, [1, 1, 1], colour), id="hat"), indent=1) + "\n")
        items.append({"ID": hid, "ItemType": "Default", "UnlockedByDefault": False, "Name": name, "Order": order,
                      "Price": price, "Icon": "pictures/hats/%s.png" % hid, "Prefab": "prefabs/hats/%s.json" % hid})
    for item in items:
        write(os.path.join(ASSETS, "data", "items", item["ID"] + ".json"), json.dumps(item, indent=1) + "\n")


if __name__ == "__main__":
    main()
