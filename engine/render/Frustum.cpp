/*
 * Decides whether a bounding sphere could be in a camera's view. BoundsOf measures a mesh in local
 * space, Transformed carries the sphere into world space, and MayShow compares it with planes the
 * constructor takes from the view-projection matrix. A negative radius passes through as unknown.
 */
#include "engine/render/Frustum.h"

#include <algorithm>
#include <cmath>

namespace eng::render {

BoundingSphere BoundsOf(const MeshData& mesh) {
  if (mesh.vertices.empty()) return {};
  glm::vec3 lo(mesh.vertices.front().position), hi(lo);
  for (const Vertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  BoundingSphere s;
  s.centre = 0.5f * (lo + hi);
  float r2 = 0.0f;
  for (const Vertex& v : mesh.vertices) {
    const glm::vec3 d = v.position - s.centre;
    r2 = std::max(r2, glm::dot(d, d));
  }
  s.radius = std::sqrt(r2);
  return s;
}

BoundingSphere Transformed(const BoundingSphere& local, const glm::mat4& model) {
  if (local.radius < 0.0f) return local;
  const float sx = glm::length(glm::vec3(model[0]));
  const float sy = glm::length(glm::vec3(model[1]));
  const float sz = glm::length(glm::vec3(model[2]));
  return {glm::vec3(model * glm::vec4(local.centre, 1.0f)), local.radius * std::max({sx, sy, sz})};
}

Frustum::Frustum(const glm::mat4& m) {
  // Rows of the matrix (glm is column-major): each plane is the last row plus or minus another.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // A point is inside when -w <= x <= w in clip space, so w + x and w - x must both be
  // non-negative; likewise for y and z.
  const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    const float len = glm::length(glm::vec3(raw[i]));
    // Unit normals make MayShow's dot product a world distance: at -2, radius 3 stays and radius 1
    // is culled. The fallback plane always reads 1, so it culls nothing.
    planes_[i] = len > 0.0f ? raw[i] / len : glm::vec4(0, 0, 0, 1);
  }
}

bool Frustum::MayShow(const BoundingSphere& s) const {
  if (s.radius < 0.0f) return true;
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), s.centre) + p.w < -s.radius) return false;
  return true;
}

}  // namespace eng::render
