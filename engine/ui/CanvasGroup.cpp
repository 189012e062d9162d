/*
 * Computes an object's effective alpha and input flags by recursing up to the topmost relevant
 * ancestor, then folding in each object's groups on the way back down.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace eng {

void UiGroupState::Apply(const CanvasGroup& g) {
    // The reset must precede the folding, so that this group's own values still count: under a
    // parent at 0.5, a group at 0.5 gives 0.25, or 0.5 when it ignores parents.
    if (g.ignoreParentGroups) *this = {};
    alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
    interactable = interactable && g.interactable;
    blocksRaycasts = blocksRaycasts && g.blocksRaycasts;
}

namespace {
void Collect(const GameObject* go, UiGroupState& s) {
    bool fresh = false;
    for (auto& c : go->Components())
        if (auto* g = ComponentCast<CanvasGroup>(c.get()); g && g->IsEnabled() && g->ignoreParentGroups) fresh = true;
    if (!fresh && go->transform.Parent()) Collect(go->transform.Parent(), s);
    for (auto& c : go->Components())
        if (auto* g = ComponentCast<CanvasGroup>(c.get()); g && g->IsEnabled() && !g->IsDestroyRequested()) s.Apply(*g);
}
}  // namespace

UiGroupState EffectiveGroupState(const GameObject* go) {
    UiGroupState s;
    if (go) Collect(go, s);
    return s;
}

}  // namespace eng
