// Solver settings a level asks of the physics: the ragdoll's muscles need more solver passes
// than a world of crates, or the push-off goes soft and joints stretch.
#pragma once
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

class PhysicsQuality : public eng::Component {
    ENG_COMPONENT(PhysicsQuality, eng::Component)
public:
    int solverIterations = 30;

    void Awake() override {
        if (auto* physics = eng::PhysicsWorld::Current()) physics->SetSolverIterations(solverIterations);
    }

    static void Reflect(eng::TypeBuilder<PhysicsQuality>& t) { t.Field("solverIterations", &PhysicsQuality::solverIterations); }
};
