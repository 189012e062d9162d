// Unit primitives and the OBJ parser, checked on the CPU side (no GL needed).
#include "engine/render/MeshData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::render {
namespace {

// Checks the generated primitives and the meshes parsed from OBJ text by reading their vertices
// and indices alone. Both groups of tests share the helpers: one for valid indices and unit
// normals, one for extents, one that compares triangle winding with the stored normals. The parser
// cases hand literal text and a file name to ParseOBJ, then look at the returned status and the
// mesh it filled.
struct Bounds {
  glm::vec3 lo{1e9f}, hi{-1e9f};
};

// Starts from inverted limits so the first vertex replaces both; an empty mesh comes back with lo
// above hi. It reads vertices, not indices, so an unreferenced vertex counts too.
Bounds BoundsOf(const MeshData& m) {
  Bounds b;
  for (const Vertex& v : m.vertices) {
    b.lo = glm::min(b.lo, v.position);
    b.hi = glm::max(b.hi, v.position);
  }
  return b;
}

// An ASSERT here leaves only this helper, so the calling test carries on after a failure.
void ExpectWellFormed(const MeshData& m, const char* name) {
  ASSERT_FALSE(m.indices.empty()) << name;
  EXPECT_EQ(m.indices.size() % 3, 0u) << name;
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
  for (const Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
}

TEST(Primitives, HaveTheUnitSizesTheSceneAssumes) {
  struct Case {
    const char* name;
    MeshData mesh;
    glm::vec3 half;
  };
  const Case cases[] = {
      {"box", MakeBox(), {0.5f, 0.5f, 0.5f}},     {"sphere", MakeSphere(), {0.5f, 0.5f, 0.5f}},
      {"capsule", MakeCapsule(), {0.5f, 1, 0.5f}}, {"cylinder", MakeCylinder(), {0.5f, 1, 0.5f}},
      {"plane", MakePlane(), {5, 0, 5}},
  };
  for (const Case& c : cases) {
    ExpectWellFormed(c.mesh, c.name);
    const Bounds b = BoundsOf(c.mesh);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.hi[axis], c.half[axis], 1e-4f) << c.name << " axis " << axis;
      EXPECT_NEAR(b.lo[axis], -c.half[axis], 1e-4f) << c.name << " axis " << axis;
    }
  }
}

TEST(Primitives, NormalsPointOutwards) {
  for (const MeshData& m : {MakeBox(), MakeSphere(), MakeCapsule(), MakeCylinder()})
    for (const Vertex& v : m.vertices) ASSERT_GE(glm::dot(v.normal, v.position), 0.0f);
  // The plane lies at y = 0, where the dot product of a position and an upward normal is zero and
  // would prove nothing, so its normals are compared directly.
  for (const Vertex& v : MakePlane().vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
}

// Front faces wind counter-clockwise on screen seen from outside; in our left-handed space
// that puts cross(b - a, c - a) against the outward normal. Back-face culling relies on it.
void ExpectFrontFacesOutwards(const MeshData& m, const char* name) {
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(n) < 1e-7f) continue;  // degenerate pole triangles
    // The three normals are summed to stand for the outward side on curved surfaces. A triangle
    // (0,0,0), (-1,0,0), (0,1,0) has cross product (0,0,-1); against normals of (0,0,1) the dot
    // product is -3, which passes.
    ASSERT_LT(glm::dot(n, a.normal + b.normal + c.normal), 0.0f) << name << " triangle " << i / 3;
  }
}

TEST(Primitives, FrontFacesWindTheSameWay) {
  ExpectFrontFacesOutwards(MakeBox(), "box");
  ExpectFrontFacesOutwards(MakeSphere(), "sphere");
  ExpectFrontFacesOutwards(MakeCapsule(), "capsule");
  ExpectFrontFacesOutwards(MakeCylinder(), "cylinder");
  ExpectFrontFacesOutwards(MakePlane(), "plane");
}

TEST(ObjParser, MirrorsRightHandedFilesIntoOurSpace) {
  // Counter-clockwise seen from +Z in the file's right-handed space, normal +Z.
  MeshData m;
  ASSERT_TRUE(ParseOBJ("v 1 0 0\nv 2 0 0\nv 1 1 0\nvt 0 0\nvn 1 0 1\nf 1/1/1 2/1/1 3/1/1\n", "t.obj", m).ok);
  EXPECT_EQ(m.vertices[0].position, glm::vec3(-1, 0, 0));
  // The file's normal has length sqrt(2), so x becomes 0.7071 once normalised and negative once
  // mirrored; mirroring positions alone would fail here.
  EXPECT_NEAR(m.vertices[0].normal.x, -std::sqrt(0.5f), 1e-6f);
  EXPECT_EQ(m.vertices[0].uv, glm::vec2(0, 1)) << "v = 0 is the bottom row in OBJ";
  ExpectFrontFacesOutwards(m, "mirrored triangle");
  // Without vn records the normal comes from the corners, so this ties the computed direction to
  // the winding.
  ASSERT_TRUE(ParseOBJ("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "t.obj", m).ok);
  ExpectFrontFacesOutwards(m, "flat triangle");
}

TEST(ObjParser, ReadsCornerFormatsAndFansPolygons) {
  struct Case {
    const char* name;
    const char* text;
    size_t vertices, triangles;
  };
  // A face of n corners fans into n - 2 triangles: the pentagon gives 3, or 9 indices. Two v/t/n
  // triangles have six corners, but 1/1/1 and 3/1/1 repeat, leaving 4 vertices. Index -1 means the
  // latest v read, so -3 -2 -1 equals 1 2 3.
  const Case cases[] = {
      {"triangle", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 3, 1},
      {"quad becomes two triangles", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n", 4, 2},
      {"pentagon fan", "v 0 0 0\nv 1 0 0\nv 2 1 0\nv 1 2 0\nv 0 1 0\nf 1 2 3 4 5\n", 5, 3},
      {"v/t/n corners share vertices",
       "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\nf 1/1/1 3/1/1 4/1/1\n", 4, 2},
      {"v//n and comments", "# c\nv 0 0 0 # tail\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n", 3, 1},
      {"negative indices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", 3, 1},
      {"crlf and unknown records", "o thing\r\nv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nusemtl x\r\nf 1 2 3\r\n", 3, 1},
  };
  for (const Case& c : cases) {
    MeshData m;
    const Status st = ParseOBJ(c.text, "t.obj", m);
    ASSERT_TRUE(st.ok) << c.name << ": " << st.message;
    EXPECT_EQ(m.vertices.size(), c.vertices) << c.name;
    EXPECT_EQ(m.indices.size(), c.triangles * 3) << c.name;
    ExpectWellFormed(m, c.name);
  }
}

TEST(ObjParser, FacesWithoutNormalsAreShadedFlat) {
  MeshData m;
  ASSERT_TRUE(ParseOBJ("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 4 2\n", "t.obj", m).ok);
  ASSERT_EQ(m.vertices.size(), 6u) << "flat faces do not share corners";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m.vertices[i].normal, glm::vec3(0, 0, 1));
  // The second face has file edges (0,0,1) and (1,0,0), whose cross product is +Y; mirroring X
  // leaves that unchanged.
  for (int i = 3; i < 6; ++i) EXPECT_EQ(m.vertices[i].normal, glm::vec3(0, 1, 0));
}

TEST(ObjParser, KeepsGivenNormalsAndUvs) {
  MeshData m;
  ASSERT_TRUE(ParseOBJ("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\nvn 0 0 -2\nf 1/1/1 2/1/1 3/1/1\n", "t.obj", m).ok);
  EXPECT_EQ(m.vertices[0].normal, glm::vec3(0, 0, -1));
  EXPECT_EQ(m.vertices[2].uv, glm::vec2(0.25f, 0.25f));
}

TEST(ObjParser, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "m.obj:3"},         // index past the end
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "m.obj:4"},  // OBJ counts from 1
      {"v 0 0\n", "m.obj:1"},                              // too few numbers
      {"v 0 0 x\n", "m.obj:1"},
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", "m.obj:3"},            // degenerate face
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/5 2 3\n", "m.obj:4"},  // missing uv
      {"v 0 0 0\n", "m.obj"},                              // no faces at all
  };
  for (const Case& c : cases) {
    MeshData m;
    const Status st = ParseOBJ(c.text, "m.obj", m);
    EXPECT_FALSE(st.ok) << c.text;
    // Searching backwards from position 0 can only match there, so this is a starts-with test.
    EXPECT_EQ(st.message.rfind(c.where, 0), 0u) << st.message;
    EXPECT_TRUE(m.indices.empty());
  }
}

}  // namespace
}  // namespace eng::render
