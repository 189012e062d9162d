/*
 * Works out how many screen pixels one canvas unit covers, tells nested canvases from root ones,
 * and notifies the UiSystem, if the engine has one, whenever a canvas is switched on or off.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"

namespace eng {

float Canvas::ScaleFactor(int screenW, int screenH) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // A zero or negative size has no usable ratio or logarithm, so the scale falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenW <= 0 || screenH <= 0) return 1.0f;
    const float logW = std::log2(static_cast<float>(screenW) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(screenH) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms gives a geometric mean: with the width ratio 2, the height ratio 1 and
    // match 0.5, the result is about 1.41, not 1.5. Doubling one side and halving the other thus
    // cancels out to 1.
    return std::exp2(logW + (logH - logW) * match);
}

float Canvas::ScaleFactor() const {
    const Application& app = gameObject->GetWorld().GetEngine().app;
    return ScaleFactor(app.screenWidth, app.screenHeight);
}

bool Canvas::IsRootCanvas() const {
    for (GameObject* o = gameObject->transform.Parent(); o; o = o->transform.Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    if (auto* ui = gameObject->GetWorld().GetEngine().GetSystem<UiSystem>()) ui->MarkCanvasesChanged();
}

void Canvas::OnDisable() {
    if (auto* ui = gameObject->GetWorld().GetEngine().GetSystem<UiSystem>()) ui->MarkCanvasesChanged();
}

}  // namespace eng
