// Stacks the active children of a rectangle from its top down, each at its own height, with
// `spacing` between them, and sizes the rectangle to hold them all (the content of a scroll
// view of rows). Children are stretched across the parent's width. Laid out
// in LateUpdate, and at once by Arrange() when rows were just added or hidden.
#pragma once
#include "engine/core/Engine.h"

namespace eng {

class VerticalLayoutGroup : public Component {
    ENG_COMPONENT(VerticalLayoutGroup, Component)
public:
    float spacing = 0;
    float paddingTop = 0;
    bool fitHeight = true;  // the rectangle grows to the rows' total height

    void Arrange();
    void LateUpdate() override { Arrange(); }

    static void Reflect(TypeBuilder<VerticalLayoutGroup>& t) {
        t.Field("spacing", &VerticalLayoutGroup::spacing)
            .Field("paddingTop", &VerticalLayoutGroup::paddingTop)
            .Field("fitHeight", &VerticalLayoutGroup::fitHeight);
    }
};

}  // namespace eng
