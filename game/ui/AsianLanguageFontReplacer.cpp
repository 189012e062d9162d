/*
 * Picks the font once, at Start: a later language change is not followed.
 */
#include "game/ui/AsianLanguageFontReplacer.h"

#include "game/publisher/Localization.h"

void AsianLanguageFontReplacer::Start() {
    if (!Localization::CurrentLanguageIsAsian()) return;
    eng::Text* t = text.Get();
    if (!t) return;
    t->font = font;
    t->color = fontMaterial.faceColor;
}
