/*
 * Runs two pose-authoring aids from their per-frame updates: one drives the muscle controller
 * directly, the other only replaces the pose the flip controller will use.
 */
#include "game/player/PoseTools.h"

#include "engine/core/GameObject.h"
#include "game/player/QX_Controller.h"

void PoseSetup::Update() {
    MuscleController* m = muscleController.Get();
    // The parent search repeats each frame while the handle is unset, as its result is not stored.
    if (!m) m = gameObject->GetComponentInParent<MuscleController>();
    if (!m || !pose) return;
    LegsManager* legs = legsManager.Get();
    if (!legs) legs = gameObject->GetComponentInParent<LegsManager>();
    if (legs) legs->DisableConstraint();
    m->SetMuscleStrength(MuscleController::defaultMuscleStrength);
    m->SetMuscleSpeed(1);
    m->poseData = pose;
    m->Readpos();
}

void RuntimePoseChanger::Update() {
    const eng::Input& in = gameObject->GetWorld().GetEngine().input;
    QX_Controller* controller = QX_Controller::Instance();
    if (!controller) return;
    // Push reads pushPose when it runs, so a swap shows from the next push.
    if (in.GetKeyDown("1") && defaultBend) controller->pushPose = defaultBend;
    if (in.GetKeyDown("2") && oneLegPush) controller->pushPose = oneLegPush;
    if (in.GetKeyDown("3") && kneePushPose) controller->pushPose = kneePushPose;
}
