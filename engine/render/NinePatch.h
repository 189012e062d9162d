// NinePatch: a sliced sprite laid out in a rectangle of any size. The sprite's four borders
// (its rounded corners and edges) keep their drawn size, the edges stretch along their length
// and the centre fills the rest, so one small picture makes panels and buttons of every shape.
// When the rectangle is smaller than two borders, both borders shrink in proportion and the
// centre vanishes rather than the corners overlapping.
#pragma once

#include <glm/glm.hpp>

namespace eng::render {

struct NinePatchCell {
  glm::vec2 min{0.0f}, max{0.0f};      // local, from the rectangle's top-left corner, +y down
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // texture coordinates, v = 0 at the top
};

// size: the rectangle; spriteSize: the picture in texels; border: left, top, right, bottom in
// texels; scale: drawn pixels per texel. Writes up to nine cells with an area into `out` (rows
// top to bottom, left to right) and returns how many.
int NinePatchLayout(glm::vec2 size, glm::vec2 spriteSize, glm::vec4 border, float scale, NinePatchCell (&out)[9]);

}  // namespace eng::render
