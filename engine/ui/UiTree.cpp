/*
 * Flattens canvas hierarchies into one array and finds the entry a screen point lands on. Build
 * empties the array and starts a recursion for each canvas; Add settles a node's inherited group
 * state and clip, stores the node, then descends, so parents come before their children. Hit walks
 * the same array backwards, so the node drawn last wins.
 */
#include "engine/ui/UiTree.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace eng {

void UiTree::Build(const std::vector<Canvas*>& canvases, int screenW, int screenH) {
    nodes.clear();
    for (Canvas* c : canvases) Add(c->gameObject, UiRootFrame(c->gameObject, screenW, screenH), nullptr);
}

void UiTree::Add(GameObject* go, const UiFrame& frame, const UiNode* parent) {
    UiNode n;
    n.object = go;
    n.frame = frame;
    if (parent) {
        n.groups = parent->groups;
        n.clipped = parent->clipped;
        n.clip = parent->clip;
    }
    bool masks = false;
    for (auto& comp : go->Components()) {
        Component* c = comp.get();
        if (!c->IsEnabled() || c->IsDestroyRequested()) continue;
        if (auto* g = ComponentCast<CanvasGroup>(c)) n.groups.Apply(*g);
        else if (auto* gr = ComponentCast<Graphic>(c); gr && !n.graphic) n.graphic = gr;
        else if (ComponentCast<RectMask2D>(c)) masks = true;
    }
    if (masks) {
        const UiRect own = frame.ScreenBounds();
        // Nested masks intersect: x ranges 0..100 and 60..200 leave 60..100. Disjoint ranges such
        // as 0..50 and 80..120 give a width of -30, which is clamped to 0. The clip is set before
        // the node is stored, so a mask also limits its own graphic.
        if (n.clipped) {
            const Vec2 lo = glm::max(own.min, n.clip.min), hi = glm::min(own.Max(), n.clip.Max());
            n.clip = {lo, glm::max(hi - lo, Vec2(0, 0))};
        } else {
            n.clip = own;
        }
        n.clipped = true;
    }
    // Indices, not pointers: children grow the vector under us.
    const size_t self = nodes.size();
    nodes.push_back(n);
    for (GameObject* child : go->transform.Children()) {
        if (!child->ActiveSelf() || child->IsDestroyRequested()) continue;
        const UiFrame childFrame = UiChildFrame(child, nodes[self].frame);
        const UiNode parentCopy = nodes[self];
        Add(child, childFrame, &parentCopy);
    }
}

bool UiTree::TakesTouches(const UiNode& n, Vec2 screen) {
    if (!n.graphic || !n.graphic->raycastTarget || !n.groups.blocksRaycasts) return false;
    if (n.clipped && !n.clip.Contains(screen)) return false;
    return n.frame.ContainsScreenPoint(screen);
}

int UiTree::Hit(Vec2 screen) const {
    // The test comes before the decrement, so the unsigned index stops at 0 without wrapping and
    // an empty tree yields -1.
    for (size_t i = nodes.size(); i-- > 0;)
        if (TakesTouches(nodes[i], screen)) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
