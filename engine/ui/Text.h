// A text label laid out in its rectangle: aligned left, centre or right and top, middle or
// bottom, and wrapped at word boundaries to the rectangle's width when wrapping is on (explicit
// "\n" always breaks). The drawn colour is color times faceColor; outline and glow colours
// are kept for effects that cycle them (the renderer draws the outline, glow is model only).
// fontSize and outlineWidth are in reference pixels and fractions of the font size.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

enum class TextHAlign { Left, Centre, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Text : public Graphic {
    ENG_COMPONENT(Text, Graphic)
public:
    std::string text;
    float fontSize = 36;
    TextHAlign horizontalAlignment = TextHAlign::Centre;
    TextVAlign verticalAlignment = TextVAlign::Middle;
    bool wrapping = true;
    float lineSpacing = 1.2f;  // line height as a multiple of fontSize
    Color faceColor{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;  // fraction of fontSize; 0: none
    Color glowColor{0, 0, 0, 0};
    std::string font;  // asset path of a font file; empty: the default font
    // A drop shadow under the glyphs: its colour (alpha 0: none) and its offset as fractions of
    // the font size, +x right and +y up.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0.06f, -0.08f};

    // Renderer font of `font`, looked up again only when the path changes.
    template <class Loader>
    int FontId(Loader& load) {
        if (font != loadedFont) {
            loadedFont = font;
            fontId = font.empty() || !load ? 0 : load(font);
        }
        return fontId;
    }

    // Best fit: the text is drawn at the largest size from fontSize down to resizeTextMinSize
    // at which its lines fit its rectangle, width and height; at the minimum it may still overflow.
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10;

    // The last best-fit result, kept while the text and its rectangle stay the same.
    struct FitCache {
        std::string text;
        Vec2 rect{-1, -1};
        float size = 0;
    };
    FitCache fit;

    static void Reflect(TypeBuilder<Text>& t) {
        t.Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("horizontalAlignment", &Text::horizontalAlignment)
            .Field("verticalAlignment", &Text::verticalAlignment)
            .Field("wrapping", &Text::wrapping)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("faceColor", &Text::faceColor)
            .Field("outlineColor", &Text::outlineColor)
            .Field("outlineWidth", &Text::outlineWidth)
            .Field("glowColor", &Text::glowColor)
            .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
            .Field("resizeTextMinSize", &Text::resizeTextMinSize)
            .Field("font", &Text::font)
            .Field("shadowColor", &Text::shadowColor)
            .Field("shadowOffset", &Text::shadowOffset);
    }

private:
    std::string loadedFont;
    int fontId = 0;
};

}  // namespace eng

ENG_ENUM(eng::TextHAlign, {{"Left", 0}, {"Centre", 1}, {"Right", 2}})
ENG_ENUM(eng::TextVAlign, {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}})
