"""A tiny low-poly mesh writer for our props: positions with vertex colours and flat faces,
written as OBJ ("v x y z r g b", "f a b c") with fixed decimals so a run is byte-stable.
Faces are listed counter-clockwise seen from outside, in OBJ's right-handed frame (Y up)."""
import math


class Mesh:
    def __init__(self):
        self.verts = []  # (x, y, z, r, g, b)
        self.faces = []  # tuples of 0-based vertex indices

    def vertex(self, p, colour):
        self.verts.append((p[0], p[1], p[2]) + tuple(colour))
        return len(self.verts) - 1

    def face(self, points, colour):
        self.faces.append(tuple(self.vertex(p, colour) for p in points))

    def text(self, comment):
        out = ["# " + comment + "\n"]
        for v in self.verts:
            out.append("v %.4f %.4f %.4f %.3f %.3f %.3f\n" % tuple(0.0 if abs(c) < 5e-5 else c for c in v))
        for f in self.faces:
            out.append("f " + " ".join(str(i + 1) for i in f) + "\n")
        return "".join(out)

    def save(self, path, comment):
        with open(path, "w", newline="\n") as f:
            f.write(self.text(comment))


def ring(cx, y, cz, r, n, phase=0.0, wobble=None):
    """n points round a circle in the XZ plane, counter-clockwise seen from above."""
    pts = []
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        rr = r * (wobble(i) if wobble else 1.0)
        pts.append((cx + rr * math.cos(a), y, cz - rr * math.sin(a)))
    return pts


def cone(m, base, radius, height, n, colour, phase=0.0, wobble=None):
    bx, by, bz = base
    pts = ring(bx, by, bz, radius, n, phase, wobble)
    tip = (bx, by + height, bz)
    for i in range(n):
        a, b = pts[i], pts[(i + 1) % n]
        m.face([a, b, tip], colour)
    m.face(list(reversed(pts)), [c * 0.8 for c in colour])


def prism(m, base, radius, height, n, colour, top_colour=None, phase=0.0):
    bx, by, bz = base
    lo = ring(bx, by, bz, radius, n, phase)
    hi = ring(bx, by + height, bz, radius, n, phase)
    for i in range(n):
        j = (i + 1) % n
        m.face([lo[i], lo[j], hi[j], hi[i]], colour)
    m.face(hi, top_colour or colour)
    m.face(list(reversed(lo)), colour)


def blob(m, centre, radii, rings, segments, colour, jitter=None, shade=None):
    """A lumpy ellipsoid: a latitude-longitude sphere whose points move out by jitter(i, j)."""
    cx, cy, cz = centre
    grid = []
    for i in range(rings + 1):
        t = math.pi * i / rings
        row = []
        for j in range(segments):
            a = 2 * math.pi * j / segments
            k = jitter(i, j) if jitter and 0 < i < rings else 1.0
            row.append((cx + radii[0] * k * math.sin(t) * math.cos(a), cy + radii[1] * k * math.cos(t),
                        cz - radii[2] * k * math.sin(t) * math.sin(a)))
        grid.append(row)
    for i in range(rings):
        col = shade(i / max(rings - 1, 1)) if shade else colour
        for j in range(segments):
            jn = (j + 1) % segments
            a, b, c, d = grid[i][j], grid[i][jn], grid[i + 1][jn], grid[i + 1][j]
            if i == 0:
                m.face([a, d, c], col)
            elif i == rings - 1:
                m.face([a, d, b], col)
            else:
                m.face([a, d, c, b], col)


def noise(seed):
    """A small deterministic pseudo-random source (no dependence on Python's random module)."""
    state = [seed & 0xFFFFFFFF or 1]

    def nxt():
        x = state[0]
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        state[0] = x & 0xFFFFFFFF
        return state[0] / 4294967296.0
    return nxt
