/*
 * Casts a ray down on every physics step and, near the floor, turns the racer's tilt into a torque
 * on its whole body. Awake gathers the bodies that ApplyCorrection pushes, and AIController reads
 * the same list for its centre of mass. Away from the floor the step ends early, leaving the last
 * angle and torque values in place.
 */
#include "game/race/AIHelper.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/race/AIController.h"

void AIHelper::Awake() {
    if (!rb) rb = gameObject->GetComponent<eng::Rigidbody>();
    std::vector<eng::Rigidbody*> found;
    gameObject->GetComponentsInChildren<eng::Rigidbody>(found, true);
    bodyParts.assign(found.begin(), found.end());
}

void AIHelper::SetTags() {
    for (auto& h : bodyParts)
        if (eng::Rigidbody* part = h.Get()) part->gameObject->tag = "AI";
}

void AIHelper::ApplyCorrection(const eng::Vec3& torque) {
    if (eng::Rigidbody* body = rb.Get()) body->AddRelativeTorque(torque, forceType);
    for (auto& h : bodyParts)
        if (eng::Rigidbody* part = h.Get()) part->AddRelativeTorque(torque, forceType);
}

void AIHelper::FixedUpdate() {
    auto* physics = eng::PhysicsWorld::Current();
    eng::RaycastHit hit;
    bHitFloor = physics && physics->Raycast(transform().GetPosition(), -eng::kUp, rayDistance, static_cast<uint32_t>(mask), hit,
                                            eng::QueryTriggerInteraction::Ignore);
    if (!bHitFloor) return;
    AIController* racer = gameObject->GetComponentInParent<AIController>();
    if (racer) {
        if (racer->pushPose) correctionAngleDir.z = racer->pushPose->correctionAngleDirection;
        racer->StopAssistingCharacterRotation();
    }
    const eng::Vec3 up = Up();
    cross = glm::cross(correctionAngleDir, up);
    const float la = glm::length(correctionAngleDir), lu = glm::length(up);
    // The angle is in degrees, and a zero-length direction gives 0 instead of a division by zero.
    angle = la > 1e-6f && lu > 1e-6f ? std::acos(glm::clamp(glm::dot(correctionAngleDir, up) / (la * lu), -1.0f, 1.0f)) * eng::kRad2Deg : 0;
    // The sign makes the torque oppose the tilt: with the default settings, leaning 30 degrees
    // toward +z gives +30 and a torque of -30 about x.
    if (cross.x < 0) angle = -angle;
    rot = torqueVec * force * angle;
    if (racer && !racer->isInAir) ApplyCorrection(rot);
    if (bEnableHelper) ApplyCorrection(rot);
}
