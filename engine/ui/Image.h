// A coloured rectangle, optionally textured with a sprite (an asset path the renderer loads).
// A Filled image shows only the part fillAmount (0..1) of its width from the left, for bars
// and progress meters. A Sliced image keeps the sprite's borders (rounded corners and edges) at
// their size and stretches only the middle: spriteBorder is left, top, right, bottom in sprite
// pixels, drawn at pixelsPerUnitMultiplier reference pixels per sprite pixel. Scene files name the type field "imageType".
#pragma once
#include <algorithm>
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal };

class Image : public Graphic {
    ENG_COMPONENT(Image, Graphic)
public:
    std::string sprite;  // asset path; empty: plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    Vec4 spriteBorder{0, 0, 0, 0};
    float pixelsPerUnitMultiplier = 1;

    void SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }
    // What is drawn: the clamped fill for Filled images, 1 for Simple ones.
    float EffectiveFill() const { return type == ImageType::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f; }

    // Renderer texture of the sprite, looked up again only when the path changes.
    template <class Loader>
    int SpriteId(Loader& load) {
        if (sprite != loadedSprite) {
            loadedSprite = sprite;
            spriteId = sprite.empty() || !load ? -1 : load(sprite);
        }
        return spriteId;
    }

    static void Reflect(TypeBuilder<Image>& t) {
        t.Field("sprite", &Image::sprite)
            .Field("imageType", &Image::type)  // "type" names the component in scene files
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillAmount", &Image::fillAmount)
            .Field("spriteBorder", &Image::spriteBorder)
            .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
    }

private:
    std::string loadedSprite;
    int spriteId = -1;
};

}  // namespace eng

ENG_ENUM(eng::ImageType, {{"Simple", 0}, {"Filled", 1}, {"Sliced", 2}})
ENG_ENUM(eng::FillMethod, {{"Horizontal", 0}})
