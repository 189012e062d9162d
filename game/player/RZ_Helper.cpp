/*
 * Keeps the torso upright near the floor and prompts the player when to let go. Each physics step
 * casts a ray down; on a hit it stops the rotation assist, picks the help text from speed and
 * tilt, and applies a torque to the bodies Awake() collected. In the air no correction is made.
 */
#include "game/player/RZ_Helper.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/QX_Controller.h"

namespace {
// A vector of almost no length gives 0 instead of a division by zero.
float UnsignedAngleDeg(const eng::Vec3& a, const eng::Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0;
    return std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * eng::kRad2Deg;
}
}  // namespace

void RZ_Helper::Awake() {
    if (!rb) rb = gameObject->GetComponent<eng::Rigidbody>();
    std::vector<eng::Rigidbody*> found;
    gameObject->GetComponentsInChildren<eng::Rigidbody>(found, true);
    bodyParts.assign(found.begin(), found.end());
}

// The flag blocks hiding as well as showing, which is why HideHelpTexts() clears it last.
void RZ_Helper::ShowText(const eng::Handle<eng::GameObject>& text, bool on) const {
    if (!bShowHelpText) return;
    if (eng::GameObject* go = text.Get()) go->SetActive(on);
}

void RZ_Helper::HideHelpTexts() {
    ShowText(helpText, false);
    ShowText(releaseToJumpText, false);
    bShowHelpText = false;
}

// The torque is relative, so each body turns about its own axes, not the torso's.
void RZ_Helper::ApplyCorrection(const eng::Vec3& torque) {
    if (eng::Rigidbody* body = rb.Get()) body->AddRelativeTorque(torque, forceType);
    for (auto& h : bodyParts)
        if (eng::Rigidbody* part = h.Get()) part->AddRelativeTorque(torque, forceType);
}

void RZ_Helper::FixedUpdate() {
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    const eng::Input& input = engine.input;
    auto* physics = eng::PhysicsWorld::Current();
    eng::RaycastHit hit;
    bool held = input.GetMouseButton(0);
    bHitFloor = physics && physics->Raycast(transform().GetPosition(), -eng::kUp, rayDistance, static_cast<uint32_t>(mask), hit,
                                            eng::QueryTriggerInteraction::Ignore);
    if (bHitFloor) {
        QX_Controller* controller = gameObject->GetComponentInParent<QX_Controller>();
        if (!controller) controller = QX_Controller::Instance();
        if (controller) {
            // Only z comes from the pose, and it has to be set before the angles below are
            // measured.
            if (controller->pushPose) correctionAngleDir.z = controller->pushPose->correctionAngleDirection;
            // Runs on every step near the floor; once the assist is idle, a repeat emits no trace
            // event.
            controller->StopAssistingCharacterRotation();
        }
        eng::Vec3 up = Up();
        eng::Rigidbody* body = rb.Get();
        float speed2 = body ? glm::dot(body->GetVelocity(), body->GetVelocity()) : 0.0f;
        if (speed2 <= velocityHelper) {
            ShowText(helpText, true);
            if (UnsignedAngleDeg(correctionAngleDir, up) < angleToRelease) {
                if (held) {
                    ShowText(helpText, false);
                    ShowText(releaseToJumpText, true);
                } else {
                    ShowText(releaseToJumpText, false);
                }
            } else {
                ShowText(releaseToJumpText, false);
            }
        } else {
            ShowText(helpText, false);
        }
        // With the default direction and force, a torso leaning 10 degrees toward +z gives a
        // positive cross.x, an angle of 10 and a torque of (-10, 0, 0), which turns it back up.
        cross = glm::cross(correctionAngleDir, up);
        angle = UnsignedAngleDeg(correctionAngleDir, up);
        if (cross.x < 0) angle = -angle;
        rot = torqueVec * force * angle;
        if (held) ApplyCorrection(rot);
        // Adds to the held correction: with both conditions true the body gets the torque twice.
        if (bEnableHelper) ApplyCorrection(rot);
    }
    // Outside the floor check, so the text also goes when the button is released in the air.
    if (input.GetMouseButtonUp(0)) ShowText(releaseToJumpText, false);
}
