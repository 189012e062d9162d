/*
 * Measures a ragdoll's joints and posture. The constructor stores each joint's anchor in the local
 * space of both its bodies, and JointSeparation() later maps the two back to world space and
 * compares them. The other two measurements are static and need no stored anchors.
 */
#include "game/player/RagdollProbe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

RagdollProbe::RagdollProbe(eng::GameObject& root) {
    std::vector<eng::Joint*> joints;
    root.GetComponentsInChildren<eng::Joint>(joints, true);
    for (eng::Joint* j : joints) {
        eng::Rigidbody* other = j->connectedBody.Get();
        // A joint without a connected body has no second side to compare.
        if (!other) continue;
        eng::Vec3 world = j->transform().TransformPoint(j->anchor);
        anchors.push_back({j->gameObject, other->gameObject, j->anchor, other->transform().InverseTransformPoint(world)});
    }
}

float RagdollProbe::JointSeparation() const {
    float worst = 0;
    for (const Anchor& a : anchors) {
        eng::GameObject* b = a.body.Get();
        eng::GameObject* c = a.connected.Get();
        // Pairs with a destroyed body are skipped; with none left the result is 0.
        if (!b || !c) continue;
        worst = std::max(worst, glm::length(b->transform.TransformPoint(a.inBody) - c->transform.TransformPoint(a.inConnected)));
    }
    return worst;
}

// Sideways lean is ignored: (0, 0, 1) gives 90 and (0, -1, 0) gives 180.
float RagdollProbe::Tilt(const eng::Vec3& up) { return std::atan2(up.z, up.y) * eng::kRad2Deg; }

float RagdollProbe::HeightOverFloor(const eng::Vec3& from, float none) {
    auto* physics = eng::PhysicsWorld::Current();
    eng::RaycastHit hit;
    if (!physics || !physics->Raycast(from, -eng::kUp, 1000, eng::Layers::GetMask({"Floor"}), hit, eng::QueryTriggerInteraction::Ignore))
        return none;
    return hit.distance;
}
