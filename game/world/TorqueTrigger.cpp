/*
 * Tracks the rigid bodies inside the volume by handle and drives each listed one every frame.
 */
#include "game/world/TorqueTrigger.h"

#include <algorithm>

void TorqueTrigger::OnTriggerEnter(eng::Collider& other) {
    if (eng::Rigidbody* rb = other.attachedRigidbody()) rbs.emplace_back(rb);
}

void TorqueTrigger::OnTriggerExit(eng::Collider& other) {
    eng::Rigidbody* rb = other.attachedRigidbody();
    if (!rb) return;
    auto it = std::find(rbs.begin(), rbs.end(), eng::Handle<eng::Rigidbody>(rb));
    // One entry goes per collider leaving, so a body listed twice stays driven until its second
    // collider is out.
    if (it != rbs.end()) rbs.erase(it);
}

void TorqueTrigger::Update() {
    for (auto& h : rbs) {
        eng::Rigidbody* rb = h.Get();
        if (!rb) continue;
        if (bVelicty) rb->SetAngularVelocity(torque);
        else if (bRelativeTorque) rb->AddRelativeTorque(torque, mode);
        else rb->AddTorque(torque, mode);
    }
}
