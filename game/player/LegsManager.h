// Both feet at once: planted (SetLegsConstraint) for standing, free (DisableConstraint) for
// the jump.
#pragma once
#include "game/player/LegAttacher.h"

class LegsManager : public eng::Component {
    ENG_COMPONENT(LegsManager, eng::Component)
public:
    eng::Handle<LegAttacher> leg1, leg2;

    void SetLegsConstraint() {
        if (leg1) leg1->SetState(footState::kinematic);
        if (leg2) leg2->SetState(footState::kinematic);
    }
    // After a landing: both feet lock at once, where they are, and their ankles hold the leg as
    // over a flat sole (LegAttacher::Plant).
    void PlantFeet() {
        if (leg1) leg1->Plant();
        if (leg2) leg2->Plant();
    }
    void DisableConstraint() {
        if (leg1) leg1->SetState(footState::free);
        if (leg2) leg2->SetState(footState::free);
    }

    static void Reflect(eng::TypeBuilder<LegsManager>& t) {
        t.Field("leg1", &LegsManager::leg1)
            .Field("leg2", &LegsManager::leg2)
            .Method("SetLegsConstraint", &LegsManager::SetLegsConstraint)
            .Method("DisableConstraint", &LegsManager::DisableConstraint);
    }
};
