/*
 * Takes a race from countdown to start and shifts the camera along z by the gap between the two
 * competitors. FinishTrigger sets IsWon, which ends the camera's tracking until another race
 * starts.
 */
#include "game/race/RaceController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/player/QX_Controller.h"
#include "game/race/AIController.h"
#include "game/race/RaceStartCanvas.h"
#include "game/world/QX_CameraSystem.h"

void RaceController::Start() {
    if (QX_CameraSystem* cam = QX_CameraSystem::Instance()) oldZPos = cam->positionOffset.z;
}

void RaceController::CountDownStart() {
    // A repeated call during the countdown would otherwise schedule a second start.
    if (CountingDown) return;
    CountingDown = true;
    RaceStarted = false;
    IsWon = false;
    // The method is called by name, so renaming PlayerStarted means changing this string too.
    Invoke("PlayerStarted", kCountdownSeconds);
    if (RaceStartCanvas* canvas = RaceStartCanvas::Instance()) canvas->ShowCountdown();
    gameObject->GetWorld().GetEngine().trace.Emit("race_countdown", {{"seconds", kCountdownSeconds}});
}

void RaceController::PlayerStarted() {
    RaceStarted = true;
    IsWon = false;
    CountingDown = false;
    if (RaceStartCanvas* canvas = RaceStartCanvas::Instance()) canvas->HideCountdown();
    gameObject->GetWorld().GetEngine().trace.Emit("race_start", {});
}

// Eases toward the gap, limited on both sides. A frame of 0.02 s covers 4% of the remaining
// distance; from 0.5 s upward the clamp lands exactly on the target instead of overshooting.
float RaceController::CameraOffsetZ(float current, float playerZ, float racerZ, float dt) {
    const float target = std::clamp(playerZ - racerZ, -kCameraGapLimit, kCameraGapLimit);
    return current + (target - current) * std::clamp(2 * dt, 0.0f, 1.0f);
}

void RaceController::Update() {
    if (!RaceStarted || IsWon) return;
    QX_CameraSystem* cam = QX_CameraSystem::Instance();
    QX_Controller* player = QX_Controller::Instance();
    AIController* racer = AIController::Instance();
    if (!cam || !player || !racer || !player->bodyMain || !racer->bodyMain) return;
    cam->positionOffset.z = CameraOffsetZ(cam->positionOffset.z, player->bodyMain->transform().GetPosition().z,
                                          racer->bodyMain->transform().GetPosition().z,
                                          static_cast<float>(gameObject->GetWorld().GetEngine().time.deltaTime));
}
