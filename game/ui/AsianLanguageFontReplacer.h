// Swaps a text's font for one that has the glyphs of Chinese and Japanese when the device
// language is one of them: the text takes `font` and the face colour of `fontMaterial`.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

// The look of a font: here only the colour its letters are filled with.
struct FontMaterial {
    ENG_RECORD(FontMaterial)
    eng::Color faceColor{1, 1, 1, 1};
    static void Reflect(eng::TypeBuilder<FontMaterial>& t) { t.Field("faceColor", &FontMaterial::faceColor); }
};

class AsianLanguageFontReplacer : public eng::Component {
    ENG_COMPONENT(AsianLanguageFontReplacer, eng::Component)
public:
    eng::Handle<eng::Text> text;
    std::string font;  // asset path of the font file
    FontMaterial fontMaterial;

    void Start() override;

    static void Reflect(eng::TypeBuilder<AsianLanguageFontReplacer>& t) {
        t.Field("text", &AsianLanguageFontReplacer::text)
            .Field("font", &AsianLanguageFontReplacer::font)
            .Field("fontMaterial", &AsianLanguageFontReplacer::fontMaterial);
    }
};
