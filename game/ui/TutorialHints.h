// The small tutorial helpers around the play: the once-only slow-motion hint with its pulsing
// hand, a finger marker that follows the pointer, a power gauge whose arrow swings along a
// bar, the how-to-play window opened a second into a level, and the upgrade step of the
// incremental tutorial (nothing to teach until the upgrade screens exist).
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// Rises from 0 to 1 over `length` and falls back, forever.
float PingPong(double t, double length = 1);

class SlowMoTutorial : public eng::Component {
    ENG_COMPONENT(SlowMoTutorial, eng::Component)
public:
    static constexpr const char* kShownKey = "bFirstSlowMo";
    eng::Handle<eng::RectTransform> hand;
    eng::Vec3 startSize{1}, endSize{1.5f};
    float speed = 1;
    eng::Handle<eng::GameObject> tutorialObject;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(eng::TypeBuilder<SlowMoTutorial>& t) {
        t.Field("hand", &SlowMoTutorial::hand)
            .Field("speed", &SlowMoTutorial::speed)
            .Field("tutorialObject", &SlowMoTutorial::tutorialObject);
    }

private:
    int slowMoToken = 0;
    eng::Handle<eng::Component> controller;
};

class HandTutController : public eng::Component {
    ENG_COMPONENT(HandTutController, eng::Component)
public:
    eng::Handle<eng::Image> hand;
    std::string handSprite, touchSprite;
    eng::Color startColor{1, 1, 1, 1};
    eng::Vec2 defSize{0, 0}, smallSize{0, 0};
    eng::Handle<eng::RectTransform> rect;
    float speed = 10;
    float t = 0;

    void Awake() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<HandTutController>& t) {
        t.Field("hand", &HandTutController::hand)
            .Field("handSprite", &HandTutController::handSprite)
            .Field("touchSprite", &HandTutController::touchSprite)
            .Field("smallSize", &HandTutController::smallSize)
            .Field("rect", &HandTutController::rect)
            .Field("speed", &HandTutController::speed);
    }
};

// A curve of (time, value) keys, linear between them and flat beyond the ends.
struct GaugeCurve {
    ENG_RECORD(GaugeCurve)
    std::vector<eng::Vec2> keys{{0, 0}, {1, 1}};
    float Evaluate(float time) const;
    static void Reflect(eng::TypeBuilder<GaugeCurve>& t) { t.Field("keys", &GaugeCurve::keys); }
};

class TapToFinishJumpUI : public eng::Component {
    ENG_COMPONENT(TapToFinishJumpUI, eng::Component)
public:
    eng::Handle<eng::RectTransform> mainArrow;
    GaugeCurve curve;
    eng::Vec2 startPoint{0, 0}, endPoint{0, 0};
    float speed = 1, v = 0, power = 1, finalPower = 0;
    bool bExecute = false;
    eng::Handle<eng::GameObject> window;

    void Activate();
    void Update() override;

    static void Reflect(eng::TypeBuilder<TapToFinishJumpUI>& t) {
        t.Field("mainArrow", &TapToFinishJumpUI::mainArrow)
            .Field("curve", &TapToFinishJumpUI::curve)
            .Field("startPoint", &TapToFinishJumpUI::startPoint)
            .Field("endPoint", &TapToFinishJumpUI::endPoint)
            .Field("speed", &TapToFinishJumpUI::speed)
            .Field("power", &TapToFinishJumpUI::power)
            .Field("window", &TapToFinishJumpUI::window)
            .Method("Activate", &TapToFinishJumpUI::Activate);
    }
};

class TutorialInfo : public eng::Component {
    ENG_COMPONENT(TutorialInfo, eng::Component)
public:
    void Start() override;

private:
    eng::Routine OpenHowToPlay();
};

class IncrementalTutorial : public eng::Component {
    ENG_COMPONENT(IncrementalTutorial, eng::Component)
};
