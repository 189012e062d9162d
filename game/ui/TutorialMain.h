// The older stage-based tutorial: hold to crouch until the knee has bent far enough, let go to
// jump, hold again once the body has turned far enough to tuck, and so on until the finish
// trigger is crossed. Each stage freezes the world (time scale 0) until the finger does what
// the stage asks. The stages run after every frame's updates.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/player/FootLanderDetector.h"
#include "game/race/FinishTrigger.h"

enum class TutorialStage { Start = 0, Prepare = 1, Jump = 2 };
ENG_ENUM(TutorialStage, {{"Start", 0}, {"Prepare", 1}, {"Jump", 2}})

class TutorialMain : public eng::Component {
    ENG_COMPONENT(TutorialMain, eng::Component)
public:
    static constexpr int32_t kFinishedStage = -10;

    eng::Handle<FinishTrigger> trigger;
    float angleX = 0;
    float kneeAngle = 60, angleForTrick = 120, angleForJump = 0;
    eng::Handle<eng::GameObject> body, knee;
    eng::Handle<eng::GameObject> contToHold, releaseFinger, tutorialHint;
    eng::Handle<FootLanderDetector> leg;
    int32_t tut_stage = -1;
    bool bHold = false;
    std::string tutorial1StringKey = "tut_1", tutorial2StringKey = "tut_2", tutorial3StringKey = "tut_3";
    eng::Handle<eng::Text> text, txtPro;
    TutorialStage state = TutorialStage::Start;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void Reflect(eng::TypeBuilder<TutorialMain>& t) {
        t.Field("trigger", &TutorialMain::trigger)
            .Field("kneeAngle", &TutorialMain::kneeAngle)
            .Field("angleForTrick", &TutorialMain::angleForTrick)
            .Field("angleForJump", &TutorialMain::angleForJump)
            .Field("body", &TutorialMain::body)
            .Field("knee", &TutorialMain::knee)
            .Field("contToHold", &TutorialMain::contToHold)
            .Field("releaseFinger", &TutorialMain::releaseFinger)
            .Field("tutorialHint", &TutorialMain::tutorialHint)
            .Field("leg", &TutorialMain::leg)
            .Field("tut_stage", &TutorialMain::tut_stage)
            .Field("tutorial1StringKey", &TutorialMain::tutorial1StringKey)
            .Field("tutorial2StringKey", &TutorialMain::tutorial2StringKey)
            .Field("tutorial3StringKey", &TutorialMain::tutorial3StringKey)
            .Field("text", &TutorialMain::text)
            .Field("txtPro", &TutorialMain::txtPro)
            .Field("state", &TutorialMain::state);
    }

private:
    void OnFinish();
    void SetText(const std::string& key);
    void SetTimeScale(double s);
    void ReleaseLegsAndPull();
    int finishToken = 0;
};
