// The root of a UI tree, drawn over the 3D scene in screen space. Canvases draw and take
// touches in the order of sortingOrder (higher on top); within one, later siblings are above
// earlier ones and children above their parent. The canvas scales its tree from a portrait
// reference resolution to the screen: with ScaleWithScreenSize the factor blends, in log
// space, between matching the screen's width (matchWidthOrHeight 0) and its height (1).
// A canvas nested under another canvas is an ordinary part of the outer tree.
#pragma once
#include "engine/core/Engine.h"

namespace eng {

enum class CanvasRenderMode { ScreenSpaceOverlay };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
    ENG_COMPONENT(Canvas, Component)
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0: match width, 1: match height
    float scaleFactor = 1;         // ConstantPixelSize only

    // Screen pixels per reference pixel for a screen of that size.
    float ScaleFactor(int screenW, int screenH) const;
    float ScaleFactor() const;  // for the current screen
    bool IsRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Canvas>& t) {
        t.Field("renderMode", &Canvas::renderMode)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("uiScaleMode", &Canvas::uiScaleMode)
            .Field("referenceResolution", &Canvas::referenceResolution)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .Field("scaleFactor", &Canvas::scaleFactor);
    }
};

}  // namespace eng

ENG_ENUM(eng::CanvasRenderMode, {{"ScreenSpaceOverlay", 0}})
ENG_ENUM(eng::CanvasScaleMode, {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}})
