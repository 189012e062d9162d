// A horizontal colour gradient across an image's rectangle, from leftColor to rightColor (a
// slider's track that shows what each value gives). Drawn as `steps` thin solid strips made as
// children of the object, so the renderer needs nothing beyond plain images; the strips take no
// touches, and the owner's own image (if any) stays the one that does.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace eng {

class GradientImage : public Component {
    ENG_COMPONENT(GradientImage, Component)
public:
    Color leftColor{0, 0, 0, 1};
    Color rightColor{1, 1, 1, 1};
    int steps = 24;

    void SetColors(const Color& left, const Color& right);
    // The colour drawn at a fraction t (0 left, 1 right) of the width.
    Color ColorAt(float t) const { return Color::Lerp(leftColor, rightColor, t); }

    void Start() override { Refresh(); }
    void OnDestroy() override;

    static void Reflect(TypeBuilder<GradientImage>& t) {
        t.Field("leftColor", &GradientImage::leftColor)
            .Field("rightColor", &GradientImage::rightColor)
            .Field("steps", &GradientImage::steps);
    }

private:
    void Refresh();
    std::vector<Handle<Image>> strips;
};

}  // namespace eng
