/*
 * Drives the camera in two modes. In Normal, each physics step eases it toward a goal worked out
 * from the target and the current follow settings; the focus records and finish views merely
 * overwrite those settings, so the last writer wins and the camera glides to the new view. In
 * Rotate the follow is off, and a chain of waits and tweens leads from the reward to the pivot,
 * the orbit and the win screen. Each link starts the next, so a link that finds its object missing
 * must still pass control on.
 */
#include "game/world/QX_CameraSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/DataManager.h"
#include "game/player/QX_Controller.h"
#include "game/publisher/Halyard.h"
#include "game/scoring/FinalTargetGroup.h"
#include "game/ui/LevelWinUI.h"

void QX_CameraSystem::Reflect(eng::TypeBuilder<QX_CameraSystem>& t) {
    t.Field("target", &QX_CameraSystem::target)
        .Field("positionLerpSpeed", &QX_CameraSystem::positionLerpSpeed)
        .Field("yClampPos", &QX_CameraSystem::yClampPos)
        .Field("positionOffset", &QX_CameraSystem::positionOffset)
        .Field("lookAtSpeed", &QX_CameraSystem::lookAtSpeed)
        .Field("lookOffset", &QX_CameraSystem::lookOffset)
        .Field("finalYClamp", &QX_CameraSystem::finalYClamp)
        .Field("positionOffsetJump", &QX_CameraSystem::positionOffsetJump)
        .Field("jumpLookOffset", &QX_CameraSystem::jumpLookOffset)
        .Field("raceFinishOffset", &QX_CameraSystem::raceFinishOffset)
        .Field("raceLookOffset", &QX_CameraSystem::raceLookOffset)
        .Field("afterTouchTargetGoToPositionTime", &QX_CameraSystem::afterTouchTargetGoToPositionTime)
        .Field("goToRotatePositionTime", &QX_CameraSystem::goToRotatePositionTime)
        .Field("afterReachPositionStartRotatingTime", &QX_CameraSystem::afterReachPositionStartRotatingTime)
        .Field("afterRotatingShowWinScreenTime", &QX_CameraSystem::afterRotatingShowWinScreenTime)
        .Field("cameraState", &QX_CameraSystem::cameraState)
        .Field("cameraChangeFocusSettings", &QX_CameraSystem::cameraChangeFocusSettings)
        .Method("NormalCameraState", &QX_CameraSystem::NormalCameraState)
        .Method("FinalFlipView", &QX_CameraSystem::FinalFlipView)
        .Method("RaceFinishView", &QX_CameraSystem::RaceFinishView)
        .Method("OnPlayerTouchedFinalTarget", &QX_CameraSystem::OnPlayerTouchedFinalTarget)
        .Method("OnPlayerTouchedTreasureChest", &QX_CameraSystem::OnPlayerTouchedTreasureChest)
        .Method("StartRotating", &QX_CameraSystem::StartRotating)
        .Method("ShowVictoryScreen", &QX_CameraSystem::ShowVictoryScreen);
}

// `dir` must not be zero, since normalizing it would give NaN; the callers in this class test for
// that first.
eng::Quat QX_CameraSystem::LookRotation(const eng::Vec3& dir) {
    eng::Vec3 f = glm::normalize(dir);
    // The limit of 0.9999 is the cosine of about 0.8 degrees; closer than that to vertical, world
    // up is too nearly parallel to define a sideways axis.
    eng::Vec3 up = eng::kUp;
    // Straight up or down has no horizontal heading; any up that is not parallel serves.
    if (std::abs(glm::dot(f, up)) > 0.9999f) up = eng::kForward;
    return glm::quatLookAtLH(f, up);
}

void QX_CameraSystem::Start() {
    // The look point starts on the body whatever the scene says; focus records move it later.
    lookOffset = eng::Vec3(0);
}

// May return null when there is neither a target nor a player body; callers then leave the camera
// as it is.
eng::Transform* QX_CameraSystem::Target() const {
    if (eng::GameObject* go = target.Get()) return &go->transform;
    if (QX_Controller* c = QX_Controller::Instance())
        if (eng::Rigidbody* body = c->bodyMain.Get()) return &body->transform();
    return nullptr;
}

eng::Vec3 QX_CameraSystem::GetCameraPositionDestination() const {
    eng::Transform* t = Target();
    if (!t) return transform().GetPosition();
    const eng::Vec3 p = t->GetPosition();
    // Only the height has a floor. With an offset of 3 and a floor of 2, a body at height 1 puts
    // the camera at 4, and one that has fallen to -5 gives max(2, -2) = 2.
    return {p.x + positionOffset.x, std::max(yClampPos, p.y + positionOffset.y), p.z + positionOffset.z};
}

eng::Quat QX_CameraSystem::GetCameraRotationDestination() const {
    eng::Transform* t = Target();
    if (!t) return transform().GetRotation();
    const eng::Vec3 dir = t->GetPosition() + lookOffset - transform().GetPosition();
    if (glm::dot(dir, dir) == 0) return transform().GetRotation();
    return LookRotation(dir);
}

// True within 2 units and 10 degrees of the follow goal. Without a target both goals equal the
// current pose, so the answer is true and a caller waiting on it isn't held up.
bool QX_CameraSystem::CameraReachedDestination() const {
    const eng::Vec3 d = GetCameraPositionDestination() - transform().GetPosition();
    if (glm::length(d) > 2) return false;
    const eng::Quat a = transform().GetRotation(), b = GetCameraRotationDestination();
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
    // keeps rounding from pushing acos out of its range and yielding NaN.
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(a, b)));
    // The dot product gives the cosine of half the angle, so it is doubled: 0.9962 means 5
    // degrees, thus a turn of 10, right at the limit.
    return 2 * std::acos(cosHalf) * eng::kRad2Deg <= 10;
}

// The level's own records win over the shared ones; the result is null when neither is there.
const CameraChangeFocusSettings* QX_CameraSystem::FocusSettings() const {
    if (const CameraChangeFocusSettings* own = cameraChangeFocusSettings.Get()) return own;
    DataManager* data = DataManager::instance();
    return data ? data->cameraChangeFocusSettings.Get() : nullptr;
}

void QX_CameraSystem::NormalCameraState() {
    FollowStep(static_cast<float>(gameObject->GetWorld().GetEngine().time.DeltaTime()));
}

void QX_CameraSystem::FollowStep(float dt) {
    eng::Transform* t = Target();
    if (!t) return;
    eng::Transform& self = transform();
    const eng::Vec3 destination = GetCameraPositionDestination();
    // The share of the remaining gap covered in this step: a speed of 5 and a dt of 0.02 give 0.1,
    // so a gap of 10 shrinks to 9, then 8.1. The clamp prevents overshooting on a long step.
    const float k = std::clamp(positionLerpSpeed * dt, 0.0f, 1.0f);
    const eng::Vec3 position = k >= 1 ? destination : self.GetPosition() + (destination - self.GetPosition()) * k;
    self.SetPosition(position);
    // Aims from the position just set, not the old one, so the turn already allows for this step's
    // movement.
    const eng::Vec3 dir = t->GetPosition() + lookOffset - position;
    if (glm::dot(dir, dir) == 0) return;  // no direction to look along: keep the rotation
    const float r = std::min(lookAtSpeed * dt, 1.0f);
    eng::Quat from = self.GetRotation(), to = LookRotation(dir);
    if (glm::dot(from, to) < 0) to = -to;  // the short way round
    // Blending two unit quaternions gives a shorter one (about 0.92 halfway through a 90 degree
    // turn), so it has to be normalized to remain a rotation.
    self.SetRotation(glm::normalize(from * (1 - r) + to * r));
}

void QX_CameraSystem::FixedUpdate() {
    // In Rotate the follow must stay off, or it would pull against the tweens and the orbit.
    if (cameraState == CameraState::Normal) NormalCameraState();
}

// Swaps the goal but not the two speeds, so the camera eases into the view at its current pace.
void QX_CameraSystem::FinalFlipView() {
    yClampPos = finalYClamp;
    positionOffset = positionOffsetJump;
    lookOffset = jumpLookOffset;
}

void QX_CameraSystem::RaceFinishView() {
    yClampPos = finalYClamp;
    positionOffset = raceFinishOffset;
    lookOffset = raceLookOffset;
}

void QX_CameraSystem::ApplyFocusData(const CameraFocusData& data) {
    positionLerpSpeed = data.positionLerpSpeed;
    yClampPos = data.yClampPosition;
    positionOffset = data.positionOffset;
    lookAtSpeed = data.lookAtSpeed;
    lookOffset = data.lookOffset;
}

void QX_CameraSystem::SetCameraState(CameraState state) {
    // Setting the same state again is ignored, so the trace holds real changes only.
    if (cameraState == state) return;
    cameraState = state;
    gameObject->GetWorld().GetEngine().trace.Emit("camera_state", {{"state", state == CameraState::Normal ? "Normal" : "Rotate"}});
}

void QX_CameraSystem::AfterRealtime(double seconds, std::function<void()> fn) {
    // The lambda captures nothing on purpose: a coroutine keeps its parameters in its own frame,
    // whereas captures live in the lambda object, which is gone after this statement while the
    // routine is still waiting.
    StartRoutine([](double s, std::function<void()> f) -> eng::Routine {
        co_await eng::WaitForSecondsRealtime(s);
        f();
    }(seconds, std::move(fn)));
}

// Stops the follow at once, then picks one of two timelines. With the default times the ordinary
// one waits 0.2, glides for 1, waits 0.2, orbits for 2, and opens the win screen after 3.4 in all.
void QX_CameraSystem::OnPlayerTouchedFinalTarget() {
    SetCameraState(CameraState::Rotate);
    std::vector<FinalTargetGroup*> groups;
    gameObject->GetWorld().FindObjectsOfType<FinalTargetGroup>(groups);
    eng::Handle<FinalTargetGroup> slowGroup;
    for (FinalTargetGroup* g : groups)
        if (g->slowMotionActive) slowGroup = g;
    if (slowGroup) {
        // The group glided the camera onto the pivot when its slow motion began.
        AfterRealtime(goToRotatePositionTime, [this, slowGroup] {
            // Slow motion ends only after the time the glide is given, and the orbit begins after
            // that.
            if (FinalTargetGroup* g = slowGroup.Get()) g->ToggleSlowMotion(false);
            AfterRealtime(afterReachPositionStartRotatingTime, [this] { StartRotating(); });
        });
        return;
    }
    AfterRealtime(afterTouchTargetGoToPositionTime, [this] {
        GoToRotatePosition([this] { AfterRealtime(afterReachPositionStartRotatingTime, [this] { StartRotating(); }); });
    });
}

void QX_CameraSystem::OnPlayerTouchedTreasureChest() {
    SetCameraState(CameraState::Rotate);
    // No callback is passed, so from here the camera only glides to the pivot; neither the orbit
    // nor the win screen is scheduled.
    GoToRotatePosition(nullptr);
}

void QX_CameraSystem::GoToRotatePosition(std::function<void()> onFinished) {
    QX_Controller* c = QX_Controller::Instance();
    eng::GameObject* pivot = c ? c->cameraRotationPositionParent.Get() : nullptr;
    if (!pivot) {
        // No pivot on this rig: stay where the follow left the camera and go on.
        if (onFinished) onFinished();
        return;
    }
    // As a child of the pivot, the camera reaches the pivot's own pose when its local position and
    // rotation become zero, even if the pivot moves during the glide.
    transform().SetParent(pivot, true);
    eng::Tweens::LocalRotate(gameObject, eng::Vec3(0), goToRotatePositionTime);
    eng::Tween move = eng::Tweens::LocalMove(gameObject, eng::Vec3(0), goToRotatePositionTime);
    // Only the move carries the callback; giving it to the rotation as well would run the next
    // stage twice.
    if (onFinished) move.OnComplete(std::move(onFinished));
}

void QX_CameraSystem::StartRotating() {
    if (QX_Controller* c = QX_Controller::Instance())
        if (eng::GameObject* go = c->cameraRotationAnimator.Get())
            if (eng::Animator* a = go->GetComponent<eng::Animator>()) a->Play("Rotate");
    // Scheduled whether or not an animator was found, so a rig without one still reaches the win
    // screen.
    AfterRealtime(afterRotatingShowWinScreenTime, [this] { ShowVictoryScreen(); });
}

void QX_CameraSystem::ShowVictoryScreen() {
    if (gameObject->GetWorld().GetEngine().app.platform == eng::Platform::Android) {
        // The window is looked up when the callback runs, not before the interstitial, so it is
        // the one active at that moment.
        Halyard::ShowInterstitial([] {
            if (LevelWinUI* ui = LevelWinUI::Active()) ui->ShowWindow();
        });
        return;
    }
    if (LevelWinUI* ui = LevelWinUI::Active()) ui->ShowWindow();
}
