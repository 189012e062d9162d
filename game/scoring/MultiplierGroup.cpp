/*
 * Writes a band's label and switches its look, enlarging the label to 1.5 while lit; parts with no
 * live handle are skipped.
 */
#include "game/scoring/MultiplierGroup.h"

#include <string>

#include "engine/core/GameObject.h"

void MultiplierGroup::SetUp() {
    if (eng::Text* label = _label.Get()) label->text = "x" + std::to_string(Value);
}

void MultiplierGroup::Highlight(bool v) {
    if (eng::Image* image = _highlight.Get()) image->color = v ? HighlightColor : DefaultColor;
    if (eng::Text* label = _label.Get()) label->transform().SetLocalScale(eng::Vec3(v ? 1.5f : 1.0f));
}
