// One band of the win screen's multiplier bar: its "x<value>" label, the image that lights up
// while the needle is over the band, and where the band ends along the bar (0 to 1).
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

struct MultiplierGroup {
    ENG_RECORD(MultiplierGroup)
    eng::Handle<eng::Text> _label;
    eng::Handle<eng::Image> _highlight;
    int Value = 1;
    eng::Color HighlightColor{1, 0.85f, 0.2f, 1};
    eng::Color DefaultColor{1, 1, 1, 1};
    float Position = 1;

    void SetUp();
    void Highlight(bool v);

    static void Reflect(eng::TypeBuilder<MultiplierGroup>& t) {
        t.Field("_label", &MultiplierGroup::_label)
            .Field("_highlight", &MultiplierGroup::_highlight)
            .Field("Value", &MultiplierGroup::Value)
            .Field("HighlightColor", &MultiplierGroup::HighlightColor)
            .Field("DefaultColor", &MultiplierGroup::DefaultColor)
            .Field("Position", &MultiplierGroup::Position);
    }
};
