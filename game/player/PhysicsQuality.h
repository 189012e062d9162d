// Solver settings a level asks of the physics: the ragdoll's muscles need more solver passes
// than a world of crates (or the push-off goes soft), and its joints either solved exactly or a
// few substeps (or its fast limbs drift off their joints).
#pragma once
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

class PhysicsQuality : public eng::Component {
    ENG_COMPONENT(PhysicsQuality, eng::Component)
public:
    int solverIterations = 30;
    int substeps = 1;
    int innerSubsteps = 1;  // substeps inside each Bullet step (one collision pass for all)
    bool exactJoints = false;  // the joints' rows solved exactly, the passes left to contacts and muscles

    void Awake() override {
        auto* physics = eng::PhysicsWorld::Current();
        if (!physics) return;
        physics->SetSolverIterations(solverIterations);
        physics->SetSubsteps(substeps);
        physics->SetInnerSubsteps(innerSubsteps);
        physics->SetExactJoints(exactJoints);
    }

    static void Reflect(eng::TypeBuilder<PhysicsQuality>& t) {
        t.Field("solverIterations", &PhysicsQuality::solverIterations)
            .Field("substeps", &PhysicsQuality::substeps)
            .Field("innerSubsteps", &PhysicsQuality::innerSubsteps)
            .Field("exactJoints", &PhysicsQuality::exactJoints);
    }
};
