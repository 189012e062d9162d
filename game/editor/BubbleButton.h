// The editor's floating round button. A tap (released within 0.15 s, before it turns into a
// drag) raises onClickEvent; a longer press drags it, grown up to 1.5 times, and on release it
// slides to the nearer side edge at 2500 units a second. Released over the hide area it slides
// off the bottom and stays hidden for the rest of the run. Presses are timed on the real clock:
// the editor it opens pauses the game clock.
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Tarvex::Analysis {

class HidePanel;

class BubbleButton : public eng::Component, public eng::PointerHandler {
    ENG_COMPONENT(BubbleButton, eng::Component)
public:
    eng::Event<> onClickEvent;
    bool isUsable = true;
    bool isReAppearing = false;
    float maxSize = 1.5f;
    float lerpSpeed = 2500;
    bool mouseDown = false;
    bool isDragged = false;
    double startTime = 0;
    eng::Vec2 startMousePos{0, 0}, startPos{0, 0};
    eng::Handle<eng::RectTransform> parentRT;
    eng::Handle<eng::RectTransform> myRect;
    eng::Handle<HidePanel> hidePanel;
    eng::Handle<eng::RectTransform> hideArea;
    float restrictX = 0, restrictY = 0, fakeX = 0, fakeY = 0;
    float myWidth = 0, myHeight = 0;  // half sizes
    eng::Vec2 endLerpPosition{0, 0}, startLerpPosition{0, 0};
    float lerpLenght = 0;
    double lerpStartTime = 0;
    eng::Handle<eng::Image> backgroundImage;
    bool hidden = false;

    unsigned HandledPointerEvents() const override { return eng::kPointerDown | eng::kPointerUp; }
    void Start() override;
    void Update() override;
    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;
    void Hide();

    static void Reflect(eng::TypeBuilder<BubbleButton>& t) {
        t.Field("parentRT", &BubbleButton::parentRT)
            .Field("myRect", &BubbleButton::myRect)
            .Field("hidePanel", &BubbleButton::hidePanel)
            .Field("hideArea", &BubbleButton::hideArea)
            .Field("backgroundImage", &BubbleButton::backgroundImage)
            .Field("maxSize", &BubbleButton::maxSize)
            .Field("lerpSpeed", &BubbleButton::lerpSpeed);
    }

private:
    double Now() const;
    eng::Vec2 ToLocal(eng::Vec2 screenDelta) const;  // screen pixels to the parent's units
    void KeepInside();
};

// The drop zone's backdrop: it fades in with its logo rising while the bubble is held, and out
// when it is let go.
class HidePanel : public eng::Component {
    ENG_COMPONENT(HidePanel, eng::Component)
public:
    eng::Handle<eng::Image> background;
    eng::Handle<eng::RectTransform> logo;
    static constexpr float delayAppear = 0.5f, logoOnY = 0, logoOffY = -256, logoSpeedAppear = 20, logoSpeedDisappear = 40,
                           backgroundOn = 0.39f, backgroundOff = 0, backgroundSpeedAppear = 0.02f, backgroundSpeedDisappear = 0.04f;

    void Start() override;
    void Update() override;
    void Appear();
    void Disappear();

    static void Reflect(eng::TypeBuilder<HidePanel>& t) { t.Field("background", &HidePanel::background).Field("logo", &HidePanel::logo); }

private:
    enum class Mode { idle, appearing, disappearing };
    Mode mode = Mode::idle;
    double appearAt = 0;
};

// A spinner: turns about its forward axis at -200 degrees a second of real time.
class Loading : public eng::Component {
    ENG_COMPONENT(Loading, eng::Component)
public:
    void Update() override;
};

}  // namespace Tarvex::Analysis
