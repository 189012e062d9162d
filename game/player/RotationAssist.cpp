// The rotation assist of the flip controller: while the press is held in the air it samples
// the body's mean centre of mass over two physics steps, predicts the touchdown by stepping a
// ballistic path until it meets the floor, and then every frame sets the pelvis's spin rate
// (through the velocity drive of its configurable joint) that turns the body's up vector onto
// the landing attitude exactly when the predicted time runs out, one more full turn included
// when that still fits under the push pose's spin cap. Once a double flip's second turn has
// come round, the whole body's spin (not the pelvis alone) is braked to a single flip's.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/QX_Controller.h"
#include "game/player/BodySpin.h"

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The lead before the predicted touchdown (QX_Controller::kAssistLead, 0.3 s) is there because
// the prediction counts the centre of mass down to half a metre over the floor, and the feet of
// a body that stretches out meet the floor before that. It is a turn as much as a time: the
// stretched body covers it at its spin rate. This much turn is the lead at the fastest single
// flip (the push pose's cap); a faster spin gets a shorter lead.
constexpr float kLeadTurn = 4.5f;  // radians
// Radians per second each second a double flip's hold takes out of the whole body's spin.
constexpr float kBodyBrake = 600;
constexpr float kAssistHoldWindow = 0.05f;  // closer than this to the early deadline: aim at the touchdown
constexpr float kAssistOvershoot = 1.0f;    // radians past the attitude still held, not re-chased

bool FloorBelow(const eng::Vec3& from, float distance) {
    auto* physics = eng::PhysicsWorld::Current();
    if (!physics) return false;
    eng::RaycastHit hit;
    return physics->Raycast(from, -eng::kUp, distance, eng::Layers::GetMask({"Floor"}), hit, eng::QueryTriggerInteraction::Ignore);
}
}  // namespace

float QX_Controller::RemainingBackTurn(const eng::Vec3& up) {
    eng::Vec3 u = glm::normalize(up);
    eng::Vec3 l = glm::normalize(kLandingAttitude);
    float theta = std::acos(glm::clamp(glm::dot(u, l), -1.0f, 1.0f));
    if (glm::dot(glm::cross(u, l), eng::kRight) < 0) theta = -theta;
    if (theta > 0) theta -= kTwoPi;
    return theta;
}

float QX_Controller::SignedTurn(const eng::Vec3& from, const eng::Vec3& to) {
    eng::Vec3 a = glm::normalize(from), b = glm::normalize(to);
    float angle = std::acos(glm::clamp(glm::dot(a, b), -1.0f, 1.0f));
    return glm::dot(glm::cross(a, b), eng::kRight) < 0 ? -angle : angle;
}

bool QX_Controller::SteeringRate(float theta, float remaining, float cap, bool doubleFlips, bool controlEnabled, float& omega) {
    if (remaining <= 0) return false;
    omega = theta / remaining;
    float extraTurn = (theta - kTwoPi) / remaining;
    if (doubleFlips) {
        if (extraTurn > 2 * cap) omega = extraTurn;
        return omega >= 2 * cap;
    }
    if (omega < cap) return false;
    if (controlEnabled && extraTurn > cap) omega = extraTurn;
    return true;
}

bool QX_Controller::AssistHolds(const eng::Vec3& up, float turned, bool doubleFlips) {
    // In double-flip mode the first pass of the attitude is half way: only the second counts.
    const float comeRound = doubleFlips ? -3 * std::numbers::pi_v<float> : -std::numbers::pi_v<float>;
    return turned < comeRound && RemainingBackTurn(up) < -kTwoPi + kAssistOvershoot;
}

float QX_Controller::AssistLead(float spinRate, float remaining) {
    float lead = kAssistLead;
    const float rate = std::abs(spinRate);
    if (rate * lead > kLeadTurn) lead = kLeadTurn / rate;
    // Closer to the touchdown than the lead, the turn is aimed at the touchdown itself.
    return std::min(lead, std::max(remaining, 0.0f));
}

bool QX_Controller::AssistStepRate(const eng::Vec3& up, float turned, float remaining, float cap, bool doubleFlips, bool controlEnabled,
                                   float& omega, float lead) {
    omega = 0;
    // The turn is aimed to be done `lead` before the predicted touchdown and then held:
    // a player who stretches out early (the usual release) would otherwise leave the slow,
    // stretched body short of the landing attitude by most of the last quarter turn.
    // A body that has come round and just overshot the attitude is held there, braked: chasing
    // another whole turn it cannot make would leave it spinning freely into the floor.
    const float steer = remaining - lead;
    const float theta = RemainingBackTurn(up);
    if (AssistHolds(up, turned, doubleFlips)) return true;
    // Behind the early schedule (or inside its hold), the full time to touchdown may still
    // finish the turn; never one more whole turn on that late a schedule.
    if (steer > kAssistHoldWindow && SteeringRate(theta, steer, cap, doubleFlips, controlEnabled, omega)) return true;
    return SteeringRate(theta, remaining, cap, doubleFlips, false, omega);
}

void QX_Controller::BrakeWholeBody() {
    RZ_Helper* h = helper.Get();
    if (!h) return;
    const float most = kBodyBrake * static_cast<float>(Engine().time.deltaTime);
    const float rate = BodySpin::Rate(h->bodyParts);
    const float single = pushPose ? pushPose->maxRotationSpeed : 0;  // the fastest single flip
    if (rate < single) BodySpin::Add(h->bodyParts, BodySpin::Toward(rate, single, most));
}

eng::ConfigurableJoint* QX_Controller::AssistJoint() const {
    eng::Rigidbody* rb = bodyMain.Get();
    return rb ? rb->gameObject->GetComponent<eng::ConfigurableJoint>() : nullptr;
}

void QX_Controller::SetAssistDrive(eng::Rigidbody* mainBody, float damper, float omega) {
    if (auto* j = mainBody ? mainBody->gameObject->GetComponent<eng::ConfigurableJoint>() : nullptr) {
        j->angularXDrive.positionDamper = damper;
        j->targetAngularVelocity = eng::Vec3(omega, 0, 0);
    }
}

void QX_Controller::SetAssistDrive(float damper, float omega) { SetAssistDrive(bodyMain.Get(), damper, omega); }

// Weighted by mass: that point alone flies a ballistic path whatever the limbs do, so the
// prediction does not go wrong when the tuck swings the arms and legs through the samples.
eng::Vec3 QX_Controller::MassCentre(const std::vector<eng::Handle<eng::Rigidbody>>& parts, eng::Rigidbody* mainBody,
                                     const eng::Vec3& fallback) {
    eng::Vec3 sum(0);
    float total = 0;
    for (auto& part : parts)
        if (eng::Rigidbody* rb = part.Get()) {
            sum += rb->WorldCenterOfMass() * rb->mass;
            total += rb->mass;
        }
    if (total <= 0) return mainBody ? mainBody->WorldCenterOfMass() : fallback;
    return sum / total;
}

eng::Vec3 QX_Controller::MeanCenterOfMass() const {
    static const std::vector<eng::Handle<eng::Rigidbody>> none;
    RZ_Helper* h = helper.Get();
    return MassCentre(h ? h->bodyParts : none, bodyMain.Get(), transform().GetPosition());
}

void QX_Controller::AssistCharacterRotation() {
    if (!usesCharacterRotationAssist || finalFlip) return;
    eng::Rigidbody* rb = bodyMain.Get();
    if (!rb || FloorBelow(rb->transform().GetPosition(), kAssistFloorRay)) return;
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

void QX_Controller::StopAssistingCharacterRotation() {
    if (!usesCharacterRotationAssist) return;
    bool wasActive = assistCR != 0 || !comPos.empty();
    if (assistCR != 0) StopRoutine(assistCR);
    assistCR = 0;
    assistRunning = false;
    SetAssistDrive(0, 0);
    comVels.clear();
    ups.clear();
    comPos.clear();
    if (wasActive) Engine().trace.Emit("assist_stop");
}

float QX_Controller::TimeToLand(float seconds) {
    eng::Engine& engine = Engine();
    if (comPos.empty() || comVels.empty()) return seconds;
    auto dt = static_cast<float>(engine.time.fixedDeltaTime);
    auto* physics = eng::PhysicsWorld::Current();
    eng::Vec3 g = physics ? physics->Gravity() : eng::Vec3(0, -9.81f, 0);
    eng::Vec3 p = comPos[0];
    eng::Vec3 v = comVels[0];
    int n = dt > 0 ? static_cast<int>(seconds / dt) : 0;
    projectedPointCount = n;
    for (int i = 0; i < n; ++i) {
        v += g * dt;
        p += v * dt;
        if (FloorBelow(p, kPredictionRay)) return static_cast<float>(i) * dt;
    }
    return seconds;
}

eng::Routine QX_Controller::AssistCR(float /*startRotSpeed*/) {
    eng::Engine& engine = Engine();
    float ttl = TimeToLand(3);
    if (ttl >= 2.999f) {
        assistRunning = false;
        co_return;
    }
    engine.trace.Emit("assist", {{"timeToLand", ttl}});
    double startTime = engine.time.time;
    SetAssistDrive(kAssistDamper, 0);
    eng::Vec3 lastUp = bodyMain ? bodyMain->transform().Up() : eng::kUp;
    float turned = 0;  // backward turn since the start, radians (negative)
    for (;;) {
        eng::Rigidbody* rb = bodyMain.Get();
        float remaining = ttl - static_cast<float>(engine.time.time - startTime);
        if (!rb || remaining < 0 || FloorBelow(rb->transform().GetPosition(), kAssistEndRay)) break;
        eng::Vec3 up = rb->transform().Up();
        turned += SignedTurn(lastUp, up);
        lastUp = up;
        FlipComboHandlerBase* combo = flipComboHandler.Get();
        float cap = pushPose ? pushPose->maxRotationSpeed : 0;
        float omega = 0;
        const bool doubleFlips = combo && combo->doingDoubleFlips;
        const std::vector<eng::Handle<eng::Rigidbody>>* parts = helper ? &helper->bodyParts : nullptr;
        const float lead = AssistLead(parts ? BodySpin::Rate(*parts) : rb->GetAngularVelocity().x, remaining);
        if (!AssistStepRate(up, turned, remaining, cap, doubleFlips, !bDisableControl, omega, lead)) break;
        SetAssistDrive(kAssistDamper, omega);
        // The drive holds only the pelvis: a double flip's tucked limbs, spinning twice as fast,
        // would carry on past the feet into the floor. Braked to a single flip's spin they
        // finish as a single flip's do, which its landings (the hold, a late stretch, the
        // helper) are tuned around; stopped dead, a stretch that comes late in the hold lands
        // badly and the jump on from there can go backwards.
        if (doubleFlips && AssistHolds(up, turned, doubleFlips)) BrakeWholeBody();
        co_await eng::NextFrame();
    }
    if (eng::ConfigurableJoint* j = AssistJoint()) j->angularXDrive.positionDamper = 0;
    assistRunning = false;
}
