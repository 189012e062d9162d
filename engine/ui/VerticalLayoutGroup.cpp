/*
 * Walks the children in order with a running offset from the parent's top edge, pins each to that
 * edge, and finally writes the accumulated offset back as the parent's height.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void VerticalLayoutGroup::Arrange() {
    float y = paddingTop;
    bool first = true;
    for (GameObject* child : gameObject->transform.Children()) {
        if (!child->ActiveSelf() || child->IsDestroyRequested()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        if (!first) y += spacing;
        first = false;
        const float h = rt->sizeDelta.y;
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        // Offsets count down while positions count up, hence the minus. With paddingTop 10,
        // spacing 5 and heights 20 and 30, the rows sit at -10 and -35 and y ends at 65.
        rt->anchoredPosition = {0, -y};
        rt->sizeDelta.x = 0;
        y += h;
    }
    if (fitHeight)
        if (auto* self = gameObject->GetComponent<RectTransform>(); self && self->sizeDelta.y != y) self->sizeDelta.y = y;
}

}  // namespace eng
