// UiLook: the parts of a UI item's drawn look that come from its records beyond colour: the
// slicing of a Sliced image's sprite and the drop shadow of a text.
#pragma once
#include "engine/render/FrameDesc.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {

// pixelsPerReference: window pixels per reference pixel of the image's canvas.
void SetSlicing(const Image& image, float pixelsPerReference, render::UiDraw& d);
// fontPx: the drawn font size in window pixels; alpha: the canvas groups' fade.
void SetTextShadow(const Text& text, float fontPx, float alpha, render::UiDraw& d);

}  // namespace eng
