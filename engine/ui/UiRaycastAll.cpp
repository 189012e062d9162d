/*
 * Walks the UI nodes from last to first, because later nodes lie on top, collecting those that
 * take touches.
 */
#include "engine/ui/UiRaycastAll.h"

#include "engine/ui/UiSystem.h"

namespace eng {

void RaycastAll(UiSystem& ui, Vec2 screen, std::vector<GameObject*>& out) {
    out.clear();
    const std::vector<UiNode>& nodes = ui.Tree().Nodes();
    for (size_t i = nodes.size(); i-- > 0;)
        if (UiTree::TakesTouches(nodes[i], screen)) out.push_back(nodes[i].object);
}

}  // namespace eng
