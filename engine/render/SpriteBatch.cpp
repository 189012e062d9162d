/*
 * Gathers quads as plain triangles in a CPU-side vertex list, beside a list of runs that record
 * which texture and mode each stretch of vertices uses. Init has to run once, with a GL context
 * current, before the first Draw. A frame then goes Clear, AddQuad as often as needed, Draw; Draw
 * leaves both lists filled, so skipping Clear would draw the old quads again.
 */
#include "engine/render/SpriteBatch.h"

#include <cstddef>

namespace eng::render {

// The GL context must still be current here. A batch that never ran Init holds zero names and
// deletes nothing.
SpriteBatch::~SpriteBatch() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

void SpriteBatch::Init() {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, colour)));
  glBindVertexArray(0);
  vertices_.reserve(6 * 256);
  runs_.reserve(64);
}

void SpriteBatch::Clear() {
  vertices_.clear();
  runs_.clear();
}

void SpriteBatch::AddQuad(GLuint texture, bool disc, const glm::vec3 (&c)[4], glm::vec2 uv0,
                          glm::vec2 uv1, const glm::vec4& colour) {
  // Only the last run is compared, which keeps the drawing order: quads with textures A, A, B, A
  // in one mode give three runs of 12, 6 and 6 vertices.
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().disc != disc)
    runs_.push_back({texture, disc, static_cast<GLint>(vertices_.size()), 0});
  const SpriteVertex tl{c[0], uv0, colour}, tr{c[1], {uv1.x, uv0.y}, colour},
      br{c[2], uv1, colour}, bl{c[3], {uv0.x, uv1.y}, colour};
  vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
  runs_.back().count += 6;
}

void SpriteBatch::Draw(GLint discLocation) {
  if (vertices_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex));
  // Re-specifying the store each frame lets the driver hand out fresh memory instead of waiting
  // for the previous frame's draws to finish reading the old one.
  if (vertices_.size() > gpuCapacity_) gpuCapacity_ = vertices_.capacity();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpuCapacity_ * sizeof(SpriteVertex)),
               nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  // Matches neither mode, so the first run sets the uniform whatever an earlier batch left in it.
  int disc = -1;
  for (const Run& run : runs_) {
    if (static_cast<int>(run.disc) != disc) {
      disc = run.disc ? 1 : 0;
      glUniform1i(discLocation, disc);
    }
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
  }
}

}  // namespace eng::render
