/*
 * Locks and releases one foot's rotation and shifts its ankle target to match. Awake records the
 * body's own locks and the standing rotation, which the later steps build on, so it has to run
 * before any state change. SetState(kinematic) only starts the turn back; FixedUpdate carries it
 * out and sets the lock at the end, while Plant locks at once. In the wait state a collision at an
 * accepted angle switches to kinematic and posts the landing.
 */
#include "game/player/LegAttacher.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "game/core/NotificationsManager.h"

using eng::RigidbodyConstraints;

void LegAttacher::Awake() {
    rb = gameObject->GetComponent<eng::Rigidbody>();
    if (eng::Rigidbody* r = rb.Get()) bodyLocks = r->constraints;
    ankle = gameObject->GetComponent<ConfAngular>();
    defaultEulerRot = transform().GetEulerAngles();
}

void LegAttacher::Start() { SetState(footState::kinematic); }

void LegAttacher::Update() {
    float c = glm::clamp(glm::dot(eng::kUp, transform().Up()), -1.0f, 1.0f);
    angle = std::acos(c) * eng::kRad2Deg;
}

void LegAttacher::SetState(footState st) {
    eng::Rigidbody* r = rb.Get();
    switch (st) {
        case footState::kinematic:
            SetAnkleOffset(0);  // it turns back to standing
            returning = true;
            returnElapsed = 0;
            returnFrom = r ? r->GetRotation() : transform().GetRotation();
            break;
        case footState::free:
            SetAnkleOffset(0);
            returning = false;
            if (r) r->constraints = bodyLocks;
            break;
        case footState::wait:
            break;
    }
    currentState = st;
}

// A landing foot locks where it lies: easing it back to its standing angle while the body's
// weight comes down on it would tip the body over the toes before the lock came.
void LegAttacher::Plant() {
    // Stops a return in progress, or FixedUpdate would go on turning the foot away from where it
    // landed.
    returning = false;
    // The turn from standing about the ankle's axis (the twist of the relative rotation).
    eng::Quat now = rb ? rb->GetRotation() : transform().GetRotation();
    eng::Quat turn = now * glm::inverse(eng::EulerToQuat(defaultEulerRot));
    eng::Vec3 axis{1, 0, 0};
    if (ankle && ankle->hinge) axis = ankle->hinge->axis;
    // The turn is a world-space rotation, so the hinge's local axis has to be brought into world
    // space too.
    axis = glm::normalize(now * axis);
    float twist = 2 * std::atan2(glm::dot(eng::Vec3(turn.x, turn.y, turn.z), axis), turn.w) * eng::kRad2Deg;
    // A quaternion and its negative are the same rotation, so the doubled arctangent may be a full
    // circle off: a 20 degree turn can come out as -340, and adding 360 gives 20 again.
    if (twist > 180) twist -= 360;
    if (twist < -180) twist += 360;
    SetAnkleOffset(twist);
    if (eng::Rigidbody* r = rb.Get()) {
        r->SetAngularVelocity(eng::Vec3(0));
        r->constraints = bodyLocks | RigidbodyConstraints::FreezeRotation;
    }
    // Set directly, since SetState(kinematic) would clear the offset and start the return.
    currentState = footState::kinematic;
}

void LegAttacher::SetAnkleOffset(float degrees) {
    plantedTilt = degrees;
    if (ConfAngular* a = ankle.Get()) {
        a->offset = degrees;
        a->Apply();
    }
}

void LegAttacher::FixedUpdate() {
    if (!returning) return;
    eng::Rigidbody* r = rb.Get();
    if (!r) {
        returning = false;
        return;
    }
    returnElapsed += static_cast<float>(gameObject->GetWorld().GetEngine().time.fixedDeltaTime);
    float t = std::min(1.0f, returnElapsed / kReturnSeconds);
    // Halfway through the time, at t = 0.5, the foot has covered a quarter of the turn.
    r->SetRotation(glm::slerp(returnFrom, eng::EulerToQuat(defaultEulerRot), t * t));  // ease-in, shortest way
    if (t >= 1.0f) {
        returning = false;
        r->SetAngularVelocity(eng::Vec3(0));
        r->constraints = bodyLocks | RigidbodyConstraints::FreezeRotation;
    }
}

void LegAttacher::OnCollisionEnter(const eng::Collision& c) {
    if (!c.gameObject || c.gameObject->CompareTag("Player")) return;
    isCollide = true;
    if (currentState != footState::wait) return;
    float x = transform().GetEulerAngles().x;
    if ((x > minAngle && x < maxAngle) || (x > minAltAngle && x < maxAltAngle)) {
        // Leaving wait before posting means a further contact can't post the landing a second
        // time.
        SetState(footState::kinematic);
        if (NotificationsManager* bus = NotificationsManager::Instance()) bus->PostNotification(this, "OnPlayerLanded");
    }
}

void LegAttacher::OnCollisionExit(const eng::Collision& c) {
    if (c.gameObject && !c.gameObject->CompareTag("Player")) isCollide = false;
}
