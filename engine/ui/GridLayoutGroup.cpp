/*
 * Arrange overwrites the anchors, pivot, size and position of the children it places, so values
 * set on them elsewhere last only until the next LateUpdate.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void GridLayoutGroup::Arrange() {
    const int perRow = std::max(1, columns);
    int i = 0;
    for (GameObject* child : gameObject->transform.Children()) {
        if (!child->ActiveSelf() || child->IsDestroyRequested()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        // With 6 columns, i = 7 gives column 1, row 1.
        const int col = i % perRow, row = i / perRow;
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta = cellSize;
        rt->anchoredPosition = {col * (cellSize.x + spacing.x), -row * (cellSize.y + spacing.y)};
        ++i;
    }
}

}  // namespace eng
