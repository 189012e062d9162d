// Frustum: what a camera (perspective or orthographic) can see, for skipping draws that land
// wholly outside it. The software rasteriser shades every vertex of every draw before clipping,
// so a long course drawn whole costs the frame most of its vertex work.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace eng::render {

struct BoundingSphere {
  glm::vec3 centre{0.0f};
  float radius = -1.0f;  // negative: unknown, never culled
};

// The sphere around a mesh's vertices: centred on their box, reaching the farthest one.
BoundingSphere BoundsOf(const MeshData& mesh);

// The sphere in world space after a local-to-world matrix (scaled by its largest axis, so a
// squashed or stretched mesh is still inside it).
BoundingSphere Transformed(const BoundingSphere& local, const glm::mat4& model);

class Frustum {
 public:
  // viewProj maps world to clip space with depth in [-w, w] (the renderer's convention).
  explicit Frustum(const glm::mat4& viewProj);
  // False only when the sphere lies wholly outside one of the six planes.
  bool MayShow(const BoundingSphere& s) const;

 private:
  glm::vec4 planes_[6];
};

}  // namespace eng::render
