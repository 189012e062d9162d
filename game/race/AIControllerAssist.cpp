// The racer's rotation assist: the player's (the flip controller's RotationAssist.cpp) on the
// racer's own body, samples and pelvis joint. The prediction's constants and every frame's
// steering are the player's own; only the loop around them is the racer's, as it runs in the
// tuck instead of while a finger is held.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/QX_Controller.h"
#include "game/race/AIController.h"
#include "game/race/AIHelper.h"

namespace {
// Casts straight down against the "Floor" layer alone and ignores triggers, so cars, body parts or
// finish volumes on other layers don't count. Without a physics world the answer is no floor.
bool FloorBelow(const eng::Vec3& from, float distance) {
    auto* physics = eng::PhysicsWorld::Current();
    if (!physics) return false;
    eng::RaycastHit hit;
    return physics->Raycast(from, -eng::kUp, distance, eng::Layers::GetMask({"Floor"}), hit, eng::QueryTriggerInteraction::Ignore);
}
}  // namespace

void AIController::FixedUpdate() {
    if (currentState == PawnState::pull) AssistCharacterRotation();
    else StopAssistingCharacterRotation();
    ReleasePlantedFeet();
}

void AIController::SetAssistDrive(float damper, float omega) { QX_Controller::SetAssistDrive(bodyMain.Get(), damper, omega); }

// With no helper linked, the shared empty list stands in for the body parts, and the main body and
// this object's position are still passed on.
eng::Vec3 AIController::MeanCenterOfMass() const {
    static const std::vector<eng::Handle<eng::Rigidbody>> none;
    AIHelper* h = helper.Get();
    return QX_Controller::MassCentre(h ? h->bodyParts : none, bodyMain.Get(), transform().GetPosition());
}

// Called on each physics step of the tuck. The first call past the checks stores a sample, the
// second adds another and derives a velocity from the pair, and the third starts the routine. The
// id is not cleared here when the routine ends, so the assist can begin again only after
// StopAssistingCharacterRotation has reset it.
void AIController::AssistCharacterRotation() {
    if (!usesCharacterRotationAssist || finalFlip) return;
    eng::Rigidbody* rb = bodyMain.Get();
    if (!rb || FloorBelow(rb->transform().GetPosition(), QX_Controller::kAssistFloorRay)) return;
    if (comVels.empty()) {
        comPos.push_back(MeanCenterOfMass());
        ups.push_back(rb->transform().Up());
        if (comPos.size() >= 2) {
            auto dt = static_cast<float>(Engine().time.fixedDeltaTime);
            comVels.push_back((comPos[comPos.size() - 1] - comPos[comPos.size() - 2]) / dt);
        }
    } else if (assistCR == 0) {
        assistRunning = true;
        assistCR = StartRoutine(AssistCR(0));
    }
}

void AIController::StopAssistingCharacterRotation() {
    if (!usesCharacterRotationAssist) return;
    if (assistCR != 0) StopRoutine(assistCR);
    // Stopping the routine skips the release at its end, so the drive is released here. The
    // condition spares the joint a write on every step outside the tuck.
    if (assistCR != 0 || !comPos.empty()) SetAssistDrive(0, 0);
    assistCR = 0;
    assistRunning = false;
    comVels.clear();
    ups.clear();
    comPos.clear();
}

// Steps the fall forward from the first sample, velocity before position, until the floor is close
// below. With a step of 0.02 s, a hit at i = 40 gives 0.8 s; finding no floor returns the full
// span.
float AIController::TimeToLand(float seconds) {
    if (comPos.empty() || comVels.empty()) return seconds;
    auto dt = static_cast<float>(Engine().time.fixedDeltaTime);
    auto* physics = eng::PhysicsWorld::Current();
    eng::Vec3 g = physics ? physics->Gravity() : eng::Vec3(0, -9.81f, 0);
    eng::Vec3 p = comPos[0];
    eng::Vec3 v = comVels[0];
    int n = dt > 0 ? static_cast<int>(seconds / dt) : 0;
    for (int i = 0; i < n; ++i) {
        v += g * dt;
        p += v * dt;
        if (FloorBelow(p, QX_Controller::kPredictionRay)) return static_cast<float>(i) * dt;
    }
    return seconds;
}

eng::Routine AIController::AssistCR(float /*startRotSpeed*/) {
    eng::Engine& engine = Engine();
    const float ttl = TimeToLand(3);
    // No floor within the span means no steering. At a step of 0.02 s the latest possible hit is
    // 149 * 0.02 = 2.98 s, which stays below this limit.
    if (ttl >= 2.999f) {
        assistRunning = false;
        co_return;
    }
    const double startTime = engine.time.time;
    SetAssistDrive(QX_Controller::kAssistDamper, 0);
    eng::Vec3 lastUp = bodyMain ? bodyMain->transform().Up() : eng::kUp;
    float turned = 0;
    for (;;) {
        eng::Rigidbody* rb = bodyMain.Get();
        // The landing time is predicted once and then counted down: with 0.8 s predicted, 0.3 s
        // into the assist leaves 0.5 s.
        const float remaining = ttl - static_cast<float>(engine.time.time - startTime);
        if (!rb || remaining < 0 || FloorBelow(rb->transform().GetPosition(), QX_Controller::kAssistEndRay)) break;
        const eng::Vec3 up = rb->transform().Up();
        // Adding up the small turns between frames keeps count past a full revolution, which
        // comparing only the first and current directions could not.
        turned += QX_Controller::SignedTurn(lastUp, up);
        lastUp = up;
        FlipComboHandlerBase* combo = flipComboHandler.Get();
        const float cap = pushPose ? pushPose->maxRotationSpeed : 0;
        float omega = 0;
        if (!QX_Controller::AssistStepRate(up, turned, remaining, cap, combo && combo->doingDoubleFlips, !bDisableControl, omega)) break;
        SetAssistDrive(QX_Controller::kAssistDamper, omega);
        co_await eng::NextFrame();
    }
    // Each break in the loop comes through here, so the drive never outlasts a routine that ends
    // by itself.
    SetAssistDrive(0, 0);
    assistRunning = false;
}
