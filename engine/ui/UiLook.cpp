/*
 * Fills in the slicing and shadow fields of a draw item, scaling model values to window pixels.
 */
#include "engine/ui/UiLook.h"

#include <algorithm>

namespace eng {

void SetSlicing(const Image& image, float pixelsPerReference, render::UiDraw& d) {
    // Clears the border explicitly, since a reused item may still carry one.
    if (image.type != ImageType::Sliced || d.spriteId < 0) {
        d.border = {0, 0, 0, 0};
        return;
    }
    const Vec4& b = image.spriteBorder;
    d.border = {std::max(b.x, 0.0f), std::max(b.y, 0.0f), std::max(b.z, 0.0f), std::max(b.w, 0.0f)};
    d.borderScale = std::max(image.pixelsPerUnitMultiplier, 0.0f) * pixelsPerReference;
}

// Offsets scale with the drawn size: 0.06 at 50 pixels shifts the shadow 3 right.
void SetTextShadow(const Text& text, float fontPx, float alpha, render::UiDraw& d) {
    const Color& c = text.shadowColor;
    d.shadowColour = {c.r, c.g, c.b, c.a * alpha};
    // The UI model's +y is up; the overlay's is down.
    d.shadowOffset = {text.shadowOffset.x * fontPx, -text.shadowOffset.y * fontPx};
}

}  // namespace eng
