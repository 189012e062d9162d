// A canvas group fades and locks a whole UI subtree at once: the alpha of everything below
// multiplies by the group's, and interactable / blocksRaycasts are ANDed down the tree, so a
// non-interactable group disables every control under it and a group that does not block
// raycasts lets touches through all its children. ignoreParentGroups starts a fresh chain.
#pragma once
#include "engine/core/Engine.h"

namespace eng {

class CanvasGroup : public Component {
    ENG_COMPONENT(CanvasGroup, Component)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Reflect(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
};

// What the groups at and above an object leave it.
struct UiGroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Folds in the enabled groups of one object (its own groups apply below its parent's).
    void Apply(const CanvasGroup& g);
};

UiGroupState EffectiveGroupState(const GameObject* go);

}  // namespace eng
