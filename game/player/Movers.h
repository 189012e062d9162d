// Two small movers a scene may place. CharacterMover walks a posed ragdoll like a capsule
// character: it falls with its own gravity, hops when the screen is held on the ground, tilts
// the body while airborne and switches between the pull pose (held) and the push pose.
// BackwardMovementBlockController keeps a blocker behind the player's lowest z so far.
#pragma once
#include "engine/core/Engine.h"
#include "game/player/Humanoid_PoseData.h"
#include "game/player/MuscleController.h"

class CharacterMover : public eng::Component {
    ENG_COMPONENT(CharacterMover, eng::Component)
public:
    float jumpHeight = 1;
    float gravityValue = -9.81f;
    eng::Handle<eng::GameObject> playerRoot;
    eng::Vec3 playerRootRotateVector{-6, 0, 0};  // degrees per step while airborne
    eng::Handle<MuscleController> muscleController;
    eng::AssetRef<Humanoid_PoseData> push, pull;
    int groundMask = 0;
    float groundDistance = 0.1f;  // below the object's origin, which sits at the capsule's foot
    float fallBlend = 1;          // the animator value "FallBlend"
    bool grounded = false;

    void Start() override;
    void FixedUpdate() override;

    static void Reflect(eng::TypeBuilder<CharacterMover>& t) {
        t.Field("jumpHeight", &CharacterMover::jumpHeight)
            .Field("gravityValue", &CharacterMover::gravityValue)
            .Field("playerRoot", &CharacterMover::playerRoot)
            .Field("playerRootRotateVector", &CharacterMover::playerRootRotateVector)
            .Field("muscleController", &CharacterMover::muscleController)
            .Field("push", &CharacterMover::push)
            .Field("pull", &CharacterMover::pull)
            .Field("groundMask", &CharacterMover::groundMask)
            .Field("groundDistance", &CharacterMover::groundDistance);
    }

private:
    eng::Vec3 velocity{0};
    eng::Quat startRotation{1, 0, 0, 0};
};

class BackwardMovementBlockController : public eng::Component {
    ENG_COMPONENT(BackwardMovementBlockController, eng::Component)
public:
    eng::Handle<eng::GameObject> player, backwardBlocker;
    eng::Vec3 backwardBlockerBias{0, 0, -1};
    float recordZ = 0;

    void Start() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<BackwardMovementBlockController>& t) {
        t.Field("player", &BackwardMovementBlockController::player)
            .Field("backwardBlocker", &BackwardMovementBlockController::backwardBlocker)
            .Field("backwardBlockerBias", &BackwardMovementBlockController::backwardBlockerBias);
    }
};
