/*
 * Contacts are counted by enter and exit events, while the floor probe is a separate downward ray
 * that ignores triggers.
 */
#include "game/player/FootLanderDetector.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

void FootLanderDetector::FixedUpdate() {
    eng::RaycastHit hit;
    auto* physics = eng::PhysicsWorld::Current();
    bHitFloor = physics && physics->Raycast(transform().GetPosition(), -eng::kUp, distanceToFloor, static_cast<uint32_t>(mask), hit,
                                            eng::QueryTriggerInteraction::Ignore);
}

void FootLanderDetector::OnCollisionEnter(const eng::Collision& c) {
    if (!c.gameObject || c.gameObject->CompareTag(gameObject->tag)) return;  // its own body (a racer's is tagged "AI")
    // A count, not a flag: with two floor pieces touched, leaving one keeps bCollide true.
    // OnLanded still fires for each new contact.
    ++touching;
    bCollide = true;
    eng::Vec3 point = c.contactCount() > 0 ? c.GetContact(0).point : transform().GetPosition();
    OnLanded.Invoke(point);
}

void FootLanderDetector::OnCollisionExit(const eng::Collision& c) {
    if (!c.gameObject || c.gameObject->CompareTag(gameObject->tag)) return;  // its own body (a racer's is tagged "AI")
    // Clamped so that an exit without a counted enter cannot go negative.
    touching = std::max(0, touching - 1);
    bCollide = touching > 0;
}
