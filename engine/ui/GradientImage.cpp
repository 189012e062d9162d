/*
 * Approximates a gradient with a row of solid child images, rebuilding them when their number
 * changes and otherwise just recolouring them.
 */
#include "engine/ui/GradientImage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void GradientImage::SetColors(const Color& left, const Color& right) {
    // Unchanged colours are skipped only once strips exist, so a first call with the default
    // colours still builds them.
    if (left == leftColor && right == rightColor && !strips.empty()) return;
    leftColor = left;
    rightColor = right;
    Refresh();
}

void GradientImage::Refresh() {
    const int n = std::clamp(steps, 2, 256);
    if (strips.size() != static_cast<size_t>(n)) {
        for (auto& h : strips)
            if (Image* img = h.Get()) gameObject->GetWorld().Destroy(img->gameObject);
        strips.clear();
        for (int i = 0; i < n; ++i) {
            GameObject* go = gameObject->GetWorld().CreateObject("GradientStrip", gameObject);
            go->layer = gameObject->layer;
            auto* rt = go->AddComponent<RectTransform>();
            // Anchors are fractions of the parent's width, so strips follow its resizing: with 4
            // steps, strip 1 spans 0.25 to 0.5.
            rt->anchorMin = {static_cast<float>(i) / n, 0};
            rt->anchorMax = {static_cast<float>(i + 1) / n, 1};
            rt->sizeDelta = {0, 0};
            auto* img = go->AddComponent<Image>();
            img->raycastTarget = false;
            strips.emplace_back(img);
        }
    }
    // Each strip takes the colour at its centre; with 4 steps the first samples 0.125, so the
    // outer strips come close to the end colours without reaching them.
    for (int i = 0; i < n; ++i)
        if (Image* img = strips[static_cast<size_t>(i)].Get()) img->color = ColorAt((i + 0.5f) / n);
}

void GradientImage::OnDestroy() { strips.clear(); }

}  // namespace eng
