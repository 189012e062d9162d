/*
 * Wires a group's trigger volumes to its slow motion. Awake gathers the coin pads and installs a
 * callback on each trigger handler; the first player contact then moves the camera and slows time.
 * ActivateSlowMotionSequence starts the same two steps directly, without consulting or setting
 * triggeredPlayer.
 */
#include "game/scoring/FinalTargetGroup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/Utils.h"
#include "game/player/QX_Controller.h"
#include "game/scoring/CoinTriggerObject.h"
#include "game/world/QX_CameraSystem.h"

void FinalTargetGroup::Awake() {
    coinTriggerObjectsList.clear();
    std::vector<CoinTriggerObject*> pads;
    gameObject->GetComponentsInChildren<CoinTriggerObject>(pads, true);
    for (CoinTriggerObject* pad : pads) {
        pad->isInFinalTarget = true;
        coinTriggerObjectsList.emplace_back(pad);
    }
    slowMotionTriggersList.clear();
    if (eng::GameObject* parent = slowMotionTriggersParent.Get()) {
        for (ColliderHandler* h : Utils::GetAllChildrenWithComponent<ColliderHandler>(parent)) {
            slowMotionTriggersList.emplace_back(h);
            // The callback holds a handle instead of a raw pointer, so a trigger that outlives the
            // group does nothing.
            h->onTriggerEnterFunction = [self = eng::Handle<FinalTargetGroup>(this)](eng::Collider& other) {
                if (FinalTargetGroup* g = self.Get()) g->OnSlowMotionTriggerEntered(other);
            };
        }
    }
}

void FinalTargetGroup::OnSlowMotionTriggerEntered(eng::Collider& other) {
    if (triggeredPlayer || other.gameObject->tag != "Player") return;
    triggeredPlayer = true;
    FocusSlowMotionCamera();
    ToggleSlowMotion(true);
}

void FinalTargetGroup::ActivateSlowMotionSequence() {
    FocusSlowMotionCamera();
    ToggleSlowMotion(true);
}

// Without a pivot the camera still enters the Rotate state but is not moved.
void FinalTargetGroup::FocusSlowMotionCamera() {
    QX_CameraSystem* camera = QX_CameraSystem::Instance();
    if (!camera) return;
    camera->SetCameraState(CameraState::Rotate);
    QX_Controller* controller = QX_Controller::Instance();
    eng::GameObject* pivot = controller ? controller->cameraRotationPositionParent.Get() : nullptr;
    if (!pivot) return;
    // Parented before the tweens, because they run in local space, where zero is the pivot itself.
    camera->transform().SetParent(pivot, true);
    eng::Tweens::LocalRotate(camera->gameObject, eng::Vec3(0), camera->goToRotatePositionTime);
    eng::Tweens::LocalMove(camera->gameObject, eng::Vec3(0), camera->goToRotatePositionTime);
}

// Calls must alternate, on and then off: on stores the current scale, and off restores what was
// stored.
void FinalTargetGroup::ToggleSlowMotion(bool on) {
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    if (on) {
        originalTimeScale = static_cast<float>(engine.time.timeScale);
        engine.time.timeScale = slowMotionTimeScale;
    } else {
        engine.time.timeScale = originalTimeScale;
    }
    // At a scale of 0.4 the step is 0.008 game seconds, which is 0.02 real seconds.
    engine.time.fixedDeltaTime = engine.time.timeScale * 0.02;
    slowMotionActive = on;
    engine.trace.Emit("slow_motion", {{"on", on}});
}
