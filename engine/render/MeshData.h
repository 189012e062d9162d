// MeshData: triangle meshes on the CPU side, before the renderer uploads them. The unit
// primitives the scene draws (box, sphere, capsule, cylinder, plane) are generated here once,
// and simple Wavefront OBJ models are parsed into the same form.
#pragma once

#include "engine/render/Status.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::render {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 colour{1.0f};  // multiplies the material colour (OBJ "v x y z r g b")
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
};

MeshData MakeBox();                     // 1x1x1, centred
MeshData MakeSphere(int rings = 16, int segments = 24);  // diameter 1
MeshData MakeCapsule(int rings = 8, int segments = 24);  // height 2, diameter 1, along Y
MeshData MakeCylinder(int segments = 24);               // height 2, diameter 1, along Y
MeshData MakePlane();                   // 10x10 on XZ, facing +Y

// Parses OBJ text: v (with an optional r g b colour after the position), vt, vn and f records (v, v/t, v//n, v/t/n, negative indices); polygons
// are fanned into triangles and faces without normals get flat ones. Other records are ignored.
// OBJ files are right-handed with v = 0 at the bottom of a texture, so X is mirrored into our
// left-handed space (which also turns their windings into ours) and v is flipped.
// sourceName names the file in error messages, which also give the line.
Status ParseOBJ(std::string_view text, const std::string& sourceName, MeshData& out);

}  // namespace eng::render
