// The two tutorial scenes' director. With `interactive` clear it plays the demonstration: a
// phone overlay with a finger icon shows when to hold and when to let go while the sequence
// itself drives the body, then it loads the interactive tutorial. With `interactive` set it
// teaches the same jump step by step: time stands still (time scale 0) until the player holds
// or lets go as asked, and the win screen closes it. While it runs the tutorial owns the pose
// switches: the flip controller's own touch handling is off (bDisableControl).
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TutorialSequence : public eng::Component {
    ENG_COMPONENT(TutorialSequence, eng::Component)
public:
    // What the interactive tutorial is waiting for from the finger.
    enum class Wanted { nothing, hold, release };

    eng::Handle<eng::GameObject> phoneOverlay;
    eng::Handle<eng::Image> gestureImage;
    std::string releasedSprite, holdSprite;
    eng::Handle<eng::CanvasGroup> fade;
    eng::Handle<eng::GameObject> yourTurnTxt;
    bool interactive = false;
    eng::Handle<eng::GameObject> tutText1;  // shown by scaling to 1, hidden by scaling to 0
    eng::Handle<eng::CanvasGroup> hintGroup;
    eng::Handle<eng::Text> hintText;
    float targetY = 2;

    Wanted wanted = Wanted::nothing;

    void Start() override;

    // The tutorial of the scene, if one runs.
    static TutorialSequence* Active();

    static void Reflect(eng::TypeBuilder<TutorialSequence>& t) {
        t.Field("phoneOverlay", &TutorialSequence::phoneOverlay)
            .Field("gestureImage", &TutorialSequence::gestureImage)
            .Field("releasedSprite", &TutorialSequence::releasedSprite)
            .Field("holdSprite", &TutorialSequence::holdSprite)
            .Field("fade", &TutorialSequence::fade)
            .Field("yourTurnTxt", &TutorialSequence::yourTurnTxt)
            .Field("interactive", &TutorialSequence::interactive)
            .Field("tutText1", &TutorialSequence::tutText1)
            .Field("hintGroup", &TutorialSequence::hintGroup)
            .Field("hintText", &TutorialSequence::hintText)
            .Field("targetY", &TutorialSequence::targetY);
    }

private:
    eng::Routine Demonstration();
    eng::Routine Interactive();
    eng::Routine TurnGesture(float degrees, bool hold);
    bool Held() const;
    float BodyY() const;
    bool PlatformFinished() const;
    void SetTimeScale(double scale);
    void ShowText(const std::string& key);
    void HideText();
    void SetHint(bool shown);
    void ReleaseLegsAndPull();
    void Push();
};
