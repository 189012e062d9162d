// The UI's drawn look beyond flat quads: sliced (nine-patch) sprites for rounded panels and
// buttons, and drop shadows under text.
#include "engine/render/NinePatch.h"
#include "engine/render/Renderer.h"

namespace eng::render {

bool Renderer::AddUiSliced(const UiDraw& item) {
  if (item.spriteId < 0 || item.spriteId >= static_cast<int>(textures_.size())) return false;
  if (item.border.x <= 0 && item.border.y <= 0 && item.border.z <= 0 && item.border.w <= 0) return false;
  const Texture& tex = textures_[static_cast<size_t>(item.spriteId)];
  NinePatchCell cells[9];
  const int n = NinePatchLayout(item.size, {static_cast<float>(tex.width), static_cast<float>(tex.height)}, item.border,
                                item.borderScale, cells);
  const glm::vec2 origin = -item.size * 0.5f;
  for (int i = 0; i < n; ++i) {
    const NinePatchCell& cell = cells[i];
    glm::vec3 c[4];
    RotatedCorners(item.centre, origin.x + cell.min.x, origin.y + cell.min.y, origin.x + cell.max.x, origin.y + cell.max.y,
                   item.rotationDeg, c);
    overlay_.AddQuad(tex.id, false, c, cell.uvMin, cell.uvMax, item.colour);
  }
  return true;
}

// The shadow is the outline's silhouette when the text has one, so outlined titles cast a
// shadow of their whole drawn shape.
void Renderer::AddUiTextShadow(const UiDraw& item, const TextCache::Entry& e, float x0, float y0, float texelsPerPixel) {
  glm::vec4 colour = item.shadowColour;
  colour.a *= item.colour.a;
  const glm::vec2 at = item.centre + item.shadowOffset;
  glm::vec3 c[4];
  if (e.outline && item.outlineColour.a > 0.0f) {
    const float o = static_cast<float>(e.outlinePx) / texelsPerPixel;
    RotatedCorners(at, x0 - o, y0 - o, x0 - o + static_cast<float>(e.outlineWidth) / texelsPerPixel,
                   y0 - o + static_cast<float>(e.outlineHeight) / texelsPerPixel, item.rotationDeg, c);
    overlay_.AddQuad(e.outline, false, c, {0, 0}, {1, 1}, colour);
    return;
  }
  RotatedCorners(at, x0, y0, x0 + static_cast<float>(e.width) / texelsPerPixel, y0 + static_cast<float>(e.height) / texelsPerPixel,
                 item.rotationDeg, c);
  overlay_.AddQuad(e.fill, false, c, {0, 0}, {1, 1}, colour);
}

}  // namespace eng::render
