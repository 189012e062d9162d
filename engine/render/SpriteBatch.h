// SpriteBatch: coloured, textured quads gathered during a frame and drawn with one buffer
// upload. Consecutive quads sharing a texture and mode become one draw call. The renderer keeps
// one batch for world-space billboards (particles, text labels) and one for the UI overlay;
// both reuse their memory across frames.
#pragma once

#include "engine/render/Gl.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng::render {

struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 colour;
};

class SpriteBatch {
 public:
  SpriteBatch() = default;
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  void Init();
  void Clear();
  // corners in order top-left, top-right, bottom-right, bottom-left; uv0 is the top-left uv.
  // disc draws a soft round particle instead of sampling the texture.
  void AddQuad(GLuint texture, bool disc, const glm::vec3 (&corners)[4], glm::vec2 uv0, glm::vec2 uv1,
               const glm::vec4& colour);
  // Draws everything added since Clear() with the sprite program already bound; discLocation is
  // its uDisc uniform.
  void Draw(GLint discLocation);
  bool Empty() const { return vertices_.empty(); }

 private:
  struct Run {
    GLuint texture;
    bool disc;
    GLint first;
    GLsizei count;
  };
  std::vector<SpriteVertex> vertices_;
  std::vector<Run> runs_;
  GLuint vao_ = 0, vbo_ = 0;
  size_t gpuCapacity_ = 0;  // vertices the GPU buffer holds
};

}  // namespace eng::render
