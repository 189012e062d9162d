// Developer tools for authoring poses. PoseSetup holds its pose every frame (feet free, full
// strength) so a pose can be looked at and edited live; RuntimePoseChanger swaps the flip
// controller's push pose with the keys 1, 2 and 3 to compare jump poses in play.
#pragma once
#include "engine/core/Engine.h"
#include "game/player/Humanoid_PoseData.h"
#include "game/player/LegsManager.h"
#include "game/player/MuscleController.h"

class PoseSetup : public eng::Component {
    ENG_COMPONENT(PoseSetup, eng::Component)
public:
    eng::AssetRef<Humanoid_PoseData> pose;
    eng::Handle<MuscleController> muscleController;
    eng::Handle<LegsManager> legsManager;

    void Update() override;

    static void Reflect(eng::TypeBuilder<PoseSetup>& t) {
        t.Field("pose", &PoseSetup::pose).Field("muscleController", &PoseSetup::muscleController).Field("legsManager", &PoseSetup::legsManager);
    }
};

class RuntimePoseChanger : public eng::Component {
    ENG_COMPONENT(RuntimePoseChanger, eng::Component)
public:
    eng::AssetRef<Humanoid_PoseData> defaultBend, oneLegPush, kneePushPose;

    void Update() override;

    static void Reflect(eng::TypeBuilder<RuntimePoseChanger>& t) {
        t.Field("defaultBend", &RuntimePoseChanger::defaultBend)
            .Field("oneLegPush", &RuntimePoseChanger::oneLegPush)
            .Field("kneePushPose", &RuntimePoseChanger::kneePushPose);
    }
};
