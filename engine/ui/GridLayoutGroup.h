// Places the active children of a rectangle in a grid of equal cells, left to right and top
// down, `columns` to a row (a library of colour swatches).
#pragma once
#include "engine/core/Engine.h"

namespace eng {

class GridLayoutGroup : public Component {
    ENG_COMPONENT(GridLayoutGroup, Component)
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{10, 10};
    int columns = 6;

    void Arrange();
    void LateUpdate() override { Arrange(); }

    static void Reflect(TypeBuilder<GridLayoutGroup>& t) {
        t.Field("cellSize", &GridLayoutGroup::cellSize).Field("spacing", &GridLayoutGroup::spacing).Field("columns", &GridLayoutGroup::columns);
    }
};

}  // namespace eng
