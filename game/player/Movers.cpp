/*
 * Moves objects by writing their transforms directly. CharacterMover integrates its own velocity
 * each fixed step: the ground ray decides between righting and tumbling the body, the press picks
 * the pose, and gravity is added before the position moves. BackwardMovementBlockController keeps
 * a running minimum of the player's z and places the blocker from it.
 */
#include "game/player/Movers.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

void CharacterMover::Start() {
    if (eng::GameObject* root = playerRoot.Get()) startRotation = root->transform.GetRotation();
}

void CharacterMover::FixedUpdate() {
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    auto dt = static_cast<float>(engine.time.fixedDeltaTime);
    bool held = engine.input.GetMouseButton(0);
    eng::RaycastHit hit;
    auto* physics = eng::PhysicsWorld::Current();
    // The ray starts 0.05 above the origin and is longer by as much, so its reach below stays at
    // groundDistance.
    grounded = physics && physics->Raycast(transform().GetPosition() + eng::Vec3(0, 0.05f, 0), -eng::kUp, groundDistance + 0.05f,
                                           static_cast<uint32_t>(groundMask), hit, eng::QueryTriggerInteraction::Ignore);
    eng::GameObject* root = playerRoot.Get();
    if (grounded) {
        if (velocity.y < 0) velocity.y = 0;
        if (root) {
            eng::Quat q = root->transform.GetRotation();
            float k = std::min(1.0f, 10 * dt);
            // Flipping the sign keeps the rotation but makes the blend take the short way round.
            if (glm::dot(q, startRotation) < 0) q = -q;
            root->transform.SetRotation(glm::normalize(q * (1 - k) + startRotation * k));
        }
    } else {
        if (root) root->transform.Rotate(playerRootRotateVector * (held ? 2.0f : 1.0f), eng::Space::World);
        fallBlend = held ? 0.0f : 1.0f;
    }
    if (held || !grounded) velocity.z = 1;
    else velocity.z = 0;
    if (MuscleController* m = muscleController.Get()) {
        const eng::AssetRef<Humanoid_PoseData>& pose = held ? pull : push;
        if (pose) m->ApplyPose(pose, pose->muscleStrength);
    }
    transform().SetRotation(eng::Quat(1, 0, 0, 0));  // face +z
    // With the defaults this is the root of 1 * 3 * 9.81, about 5.4 units per second; gravityValue
    // must be negative for a real root.
    if (held && grounded) velocity.y += std::sqrt(jumpHeight * -3.0f * gravityValue);
    velocity.y += gravityValue * dt;
    transform().SetPosition(transform().GetPosition() + velocity * dt);
}

void BackwardMovementBlockController::Start() {
    if (eng::GameObject* p = player.Get()) recordZ = p->transform.GetPosition().z;
}

void BackwardMovementBlockController::Update() {
    eng::GameObject* p = player.Get();
    if (!p) return;
    // The minimum never rises, so the blocker doesn't follow the player forward: a lowest z of 3
    // with a bias of -1 holds it at 2.
    recordZ = std::min(recordZ, p->transform.GetPosition().z);
    if (eng::GameObject* b = backwardBlocker.Get()) b->transform.SetPosition(eng::Vec3(0, 0, recordZ + backwardBlockerBias.z));
}
