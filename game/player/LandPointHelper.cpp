/*
 * Keeps a marker sprite on the floor below the player and tints it by how far the body leans. Each
 * fixed step casts a ray down, moves the sprite, measures the signed lean from the helper and then
 * picks size and colour. GiveImpulse sets v to 1, and the steps that follow run it down to end the
 * pulse.
 */
#include "game/player/LandPointHelper.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/view/MeshRenderer.h"

void LandPointHelper::Awake() {
    if (eng::GameObject* s = sprite.Get()) {
        spriteDefSize = s->transform.GetLocalScale();
        if (auto* r = s->GetComponent<eng::MeshRenderer>()) r->SetColor(kRed);
    }
    baseColor = kRed;
}

void LandPointHelper::DisableHelper() {
    if (eng::GameObject* s = sprite.Get()) s->SetActive(false);
    bActive = false;
}

void LandPointHelper::FixedUpdate() {
    if (!bActive) return;
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    auto* physics = eng::PhysicsWorld::Current();
    eng::RaycastHit hit;
    eng::Vec3 from = transform().GetPosition();
    bHitFloor = physics && physics->Raycast(from, -eng::kUp, rayDistance, static_cast<uint32_t>(mask), hit,
                                            eng::QueryTriggerInteraction::Ignore);
    eng::Vec3 hitPoint = bHitFloor ? hit.point : eng::Vec3(0);  // no hit: the empty point
    float legZ = playerLeg ? playerLeg->transform.GetPosition().z : from.z;
    pointHelper = eng::Vec3(from.x, hitPoint.y + 0.02f, legZ);
    eng::GameObject* s = sprite.Get();
    if (s) s->transform.SetPosition(pointHelper);

    if (RZ_Helper* h = helper.Get()) {
        eng::Vec3 up = h->Up();
        angle = std::acos(glm::clamp(glm::dot(eng::kUp, up), -1.0f, 1.0f)) * eng::kRad2Deg;
        // The sign gives the direction: a lean toward +z makes the cross product's x positive, one
        // toward -z makes it negative.
        if (glm::cross(eng::kUp, up).x < 0) angle = -angle;
    }
    FootLanderDetector* foot = leg.Get();
    if (foot && (foot->bCollide || foot->bHitFloor)) {
        // The base colour holds while a pulse runs, so the pulse fades back to the colour it
        // started from.
        if (angle <= 40 && v <= 0) baseColor = kGreen;
        else if (v <= 0) baseColor = kRed;
    }
    // The last decrement can take v below 0, hence the clamp. At v = 0.5 the sprite is 1.25 times
    // its size and halfway to yellow.
    float k = eng::Clamp01(v);
    if (s) {
        s->transform.SetLocalScale(spriteDefSize * (1 + 0.5f * k));
        if (auto* r = s->GetComponent<eng::MeshRenderer>()) r->SetColor(eng::Color::Lerp(baseColor, kYellow, k));
    }
    if (v > 0) v -= impulseSpeed * static_cast<float>(engine.time.DeltaTime());
}
