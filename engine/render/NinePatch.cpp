#include "engine/render/NinePatch.h"

#include <algorithm>

namespace eng::render {

namespace {

// The drawn widths of the two borders along one axis, shrunk together to fit `length`.
glm::vec2 FitBorders(float first, float second, float length) {
  first = std::max(first, 0.0f);
  second = std::max(second, 0.0f);
  const float sum = first + second;
  if (sum <= length || sum <= 0.0f) return {first, second};
  const float k = std::max(length, 0.0f) / sum;
  return {first * k, second * k};
}

}  // namespace

int NinePatchLayout(glm::vec2 size, glm::vec2 spriteSize, glm::vec4 border, float scale, NinePatchCell (&out)[9]) {
  if (size.x <= 0.0f || size.y <= 0.0f || spriteSize.x <= 0.0f || spriteSize.y <= 0.0f) return 0;
  // Borders larger than the sprite itself are cut to it (a typo in a record must not flip uvs).
  const glm::vec2 bx = FitBorders(border.x, border.z, spriteSize.x);
  const glm::vec2 by = FitBorders(border.y, border.w, spriteSize.y);
  scale = std::max(scale, 0.0f);
  const glm::vec2 dx = FitBorders(bx.x * scale, bx.y * scale, size.x);
  const glm::vec2 dy = FitBorders(by.x * scale, by.y * scale, size.y);
  const float xs[4] = {0.0f, dx.x, size.x - dx.y, size.x};
  const float ys[4] = {0.0f, dy.x, size.y - dy.y, size.y};
  const float us[4] = {0.0f, bx.x / spriteSize.x, 1.0f - bx.y / spriteSize.x, 1.0f};
  const float vs[4] = {0.0f, by.x / spriteSize.y, 1.0f - by.y / spriteSize.y, 1.0f};
  int n = 0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
      out[n++] = {{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}};
    }
  return n;
}

}  // namespace eng::render
