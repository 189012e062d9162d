// Solver settings a level asks of the physics: the ragdoll's muscles need more solver passes
// than a world of crates, or the push-off goes soft and joints stretch.
#pragma once
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

class PhysicsQuality : public eng::Component {
    ENG_COMPONENT(PhysicsQuality, eng::Component)
public:
    int solverIterations = 30;
    int substeps = 1;
    // The muscles' speed caps (radians per second; 0 keeps the physics world's own).
    float muscleSpeedAtReference = 0;
    float muscleMaxSpeed = 0;

    void Awake() override {
        auto* physics = eng::PhysicsWorld::Current();
        if (!physics) return;
        physics->SetSolverIterations(solverIterations);
        physics->SetSubsteps(substeps);
        if (muscleSpeedAtReference > 0) physics->servo.speedAtReference = muscleSpeedAtReference;
        if (muscleMaxSpeed > 0) physics->servo.maxSpeed = muscleMaxSpeed;
    }

    static void Reflect(eng::TypeBuilder<PhysicsQuality>& t) {
        t.Field("solverIterations", &PhysicsQuality::solverIterations)
            .Field("substeps", &PhysicsQuality::substeps)
            .Field("muscleSpeedAtReference", &PhysicsQuality::muscleSpeedAtReference)
            .Field("muscleMaxSpeed", &PhysicsQuality::muscleMaxSpeed);
    }
};
