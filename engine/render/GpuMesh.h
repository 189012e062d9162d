// GpuMesh: a MeshData uploaded once into a vertex array (position, normal, uv) with indices,
// drawn as triangles.
#pragma once

#include "engine/render/Frustum.h"
#include "engine/render/Gl.h"
#include "engine/render/MeshData.h"

namespace eng::render {

class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh() { Release(); }
  GpuMesh(GpuMesh&& other) noexcept { *this = std::move(other); }
  GpuMesh& operator=(GpuMesh&& other) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void Upload(const MeshData& data);
  void Draw() const;
  bool Empty() const { return count_ == 0; }
  // Around the uploaded vertices, in the mesh's own space.
  const BoundingSphere& Bounds() const { return bounds_; }

 private:
  void Release();

  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei count_ = 0;
  BoundingSphere bounds_;
};

}  // namespace eng::render
