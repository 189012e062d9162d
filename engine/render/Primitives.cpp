/*
 * Generates the unit meshes from three builders: a flat quad, a surface turned about the Y axis
 * and a disc. Each builder appends to the mesh and offsets its indices by the vertices already
 * there, so shapes can be combined in any order. Vertices are shared only within one builder call,
 * which keeps edges between parts sharp. Colour is left at its default white.
 */
#include "engine/render/MeshData.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace eng::render {

// Winding: seen from outside, a front face runs counter-clockwise on screen. In our left-handed
// space that makes cross(b - a, c - a) point into the surface, against the outward normal.

namespace {

// u and v are half edges, so the quad measures 2|u| by 2|v|. cross(u, v) must point against n for
// the winding to face outward: for the box's +X side, Z cross Y gives -X.
void AddQuad(MeshData& m, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({centre - u - v, n, {0, 0}});
  m.vertices.push_back({centre + u - v, n, {1, 0}});
  m.vertices.push_back({centre + u + v, n, {1, 1}});
  m.vertices.push_back({centre - u + v, n, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Surface of revolution about Y: rows+1 rings joined by quads; row(r, dir, y, radius, n) gives
// ring r's height and radius and the normal at direction dir around the axis.
template <typename RowFn>
void AddLathe(MeshData& m, int rows, int segments, RowFn row) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (int r = 0; r <= rows; ++r) {
    // The last vertex of a ring repeats the first one's position but has u = 1 instead of 0.
    // Without it the final quad would run the texture backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec2 dir{std::cos(a), std::sin(a)};
      float y = 0, radius = 0;
      glm::vec3 n{0.0f};
      // Rings must rise in y from one row to the next, or the triangles below would face inward.
      // row runs once per vertex, so its result should depend only on its arguments.
      row(r, dir, y, radius, n);
      m.vertices.push_back({{dir.x * radius, y, dir.y * radius}, n,
                            {static_cast<float>(s) / static_cast<float>(segments),
                             static_cast<float>(r) / static_cast<float>(rows)}});
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rows); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // b sits directly above a on the next ring. With 24 segments the stride is 25, so the second
      // ring starts at base + 25.
      const std::uint32_t a = base + r * stride + s, b = a + stride;
      m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  }
}

void AddDisc(MeshData& m, float y, float radius, float ny, int segments) {
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({{std::cos(a) * radius, y, std::sin(a) * radius}, {0, ny, 0},
                          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    // The rim runs from +X towards +Z, which faces up in centre, s, s + 1 order. A disc facing
    // down swaps the last two corners.
    if (ny > 0)
      m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    else
      m.indices.insert(m.indices.end(), {centre, centre + 2 + s, centre + 1 + s});
  }
}

}  // namespace

MeshData MakeBox() {
  MeshData m;
  const float h = 0.5f;
  AddQuad(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
  AddQuad(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
  AddQuad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
  AddQuad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
  AddQuad(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
  AddQuad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
  return m;
}

MeshData MakeSphere(int rings, int segments) {
  MeshData m;
  AddLathe(m, rings, segments, [&](int r, glm::vec2 dir, float& y, float& radius, glm::vec3& n) {
    // phi goes from the bottom pole to the top one. With 16 rings, r = 0 gives y = -0.5 and radius
    // 0, r = 8 the equator with radius 0.5, and r = 16 the top. rings must be at least 1, as it
    // divides here.
    const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    y = -0.5f * std::cos(phi);
    radius = 0.5f * std::sin(phi);
    n = glm::vec3(dir.x * std::sin(phi), -std::cos(phi), dir.y * std::sin(phi));
  });
  return m;
}

MeshData MakeCapsule(int rings, int segments) {
  // Two hemispheres of radius 0.5 whose equators sit at y = -0.5 and +0.5; rows rings..rings+1
  // span the straight part between them.
  MeshData m;
  // With 8 rings there are 17 rows. Rings 8 and 9 both get k = 8, the equator, at y = -0.5 and
  // +0.5, and the row between them is the straight wall. Ring 17 ends at y = 1.
  const int rows = 2 * rings + 1;
  AddLathe(m, rows, segments, [&](int r, glm::vec2 dir, float& y, float& radius, glm::vec3& n) {
    const bool top = r > rings;
    const int k = top ? r - 1 : r;  // 0..2*rings over the two hemispheres
    const float phi = glm::pi<float>() * static_cast<float>(k) / static_cast<float>(2 * rings);
    y = -0.5f * std::cos(phi) + (top ? 0.5f : -0.5f);
    radius = 0.5f * std::sin(phi);
    n = glm::vec3(dir.x * std::sin(phi), -std::cos(phi), dir.y * std::sin(phi));
  });
  return m;
}

MeshData MakeCylinder(int segments) {
  MeshData m;
  AddLathe(m, 1, segments, [](int r, glm::vec2 dir, float& y, float& radius, glm::vec3& n) {
    y = r == 0 ? -1.0f : 1.0f;
    radius = 0.5f;
    n = glm::vec3(dir.x, 0, dir.y);
  });
  // The caps have their own rim vertices because their normals point along Y while the wall's
  // point outward.
  AddDisc(m, 1.0f, 0.5f, 1.0f, segments);
  AddDisc(m, -1.0f, 0.5f, -1.0f, segments);
  return m;
}

MeshData MakePlane() {
  MeshData m;
  AddQuad(m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
  return m;
}

}  // namespace eng::render
