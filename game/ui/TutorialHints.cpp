/*
 * Drives several independent tutorial helpers, most of them moved each frame by the clock or the
 * pointer. PingPong supplies the swing for both the pulsing hand and the gauge arrow. The helpers
 * keep handles to their scene objects and skip whatever is missing.
 */
#include "game/ui/TutorialHints.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/player/QX_Controller.h"

float PingPong(double t, double length) {
    if (length <= 0) return 0;
    // One cycle is twice the length: with length 1, t = 1.25 is past the peak and gives 0.75.
    double x = std::fmod(std::fabs(t), 2 * length);
    return static_cast<float>(x > length ? 2 * length - x : x);
}

void SlowMoTutorial::Awake() {
    if (QX_Controller* c = QX_Controller::Instance()) {
        controller = eng::Handle<eng::Component>(c);
        eng::Handle<SlowMoTutorial> self(this);
        // The token is kept because OnDestroy needs it to unsubscribe from the same controller.
        slowMoToken = c->OnSlowMoClick.Subscribe([self] {
            if (SlowMoTutorial* s = self.Get())
                if (eng::GameObject* o = s->tutorialObject.Get()) o->SetActive(false);
        });
    }
    if (eng::RectTransform* h = hand.Get()) {
        // Start and end sizes come from the hand's own scale, so the pulse runs from that size to
        // 1.5 times it.
        startSize = h->transform().GetLocalScale();
        endSize = startSize * 1.5f;
    }
}

void SlowMoTutorial::Start() {
    eng::Prefs& prefs = gameObject->GetWorld().GetEngine().prefs;
    if (prefs.GetInt(kShownKey) != 0) return;
    if (eng::GameObject* o = tutorialObject.Get()) o->SetActive(true);
    // Saved as soon as the hint is shown, not when it is dismissed, so leaving early still uses it
    // up.
    prefs.SetInt(kShownKey, 1);
}

void SlowMoTutorial::Update() {
    eng::RectTransform* h = hand.Get();
    if (!h) return;
    float p = PingPong(gameObject->GetWorld().GetEngine().time.time * speed, 1);
    h->transform().SetLocalScale(startSize + (endSize - startSize) * p);
}

void SlowMoTutorial::OnDestroy() {
    // The cast holds because Awake stores nothing but a QX_Controller in this handle.
    if (auto* c = static_cast<QX_Controller*>(controller.Get())) c->OnSlowMoClick.Unsubscribe(slowMoToken);
}

void HandTutController::Awake() {
    if (eng::RectTransform* r = rect.Get()) defSize = r->sizeDelta;
    if (eng::Image* h = hand.Get()) startColor = h->color;
}

void HandTutController::Update() {
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    const eng::Input& in = engine.input;
    eng::RectTransform* r = rect.Get();
    if (!r) return;
    // Follow the pointer: move by the screen offset from the marker's centre, in reference pixels.
    eng::UiRect onScreen = r->ScreenRect();
    // Zero widths would break the divisions. If a 100-unit marker covers 200 screen pixels, the
    // ratio is 2 and a pointer 50 pixels away moves it 25 units.
    if (onScreen.size.x > 0 && r->sizeDelta.x > 0) {
        float screenPerReference = onScreen.size.x / r->sizeDelta.x;
        r->anchoredPosition += (in.MousePosition() - onScreen.Centre()) / screenPerReference;
    }
    if (in.GetMouseButtonDown(0)) {
        if (eng::Image* h = hand.Get()) h->sprite = touchSprite;
        // Here t is a pressed flag, 1 while the finger is down, and picks the size to ease
        // towards.
        t = 1;
    } else if (in.GetMouseButtonUp(0)) {
        if (eng::Image* h = hand.Get()) h->sprite = handSprite;
        t = 0;
    }
    eng::Vec2 goal = t >= 1 ? smallSize : defSize;
    float k = std::clamp(speed * static_cast<float>(engine.time.deltaTime), 0.0f, 1.0f);
    r->sizeDelta += (goal - r->sizeDelta) * k;
}

float GaugeCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().x) return keys.front().y;
    // Takes the first key at or after the time, so keys must be in ascending time order. With keys
    // (0, 0) and (0.5, 2), time 0.25 gives 1.
    for (size_t i = 1; i < keys.size(); ++i) {
        const eng::Vec2 &a = keys[i - 1], &b = keys[i];
        if (time <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (time - a.x) / (b.x - a.x) : b.y;
    }
    return keys.back().y;
}

void TapToFinishJumpUI::Activate() {
    if (eng::GameObject* w = window.Get()) w->SetActive(true);
    bExecute = true;
}

void TapToFinishJumpUI::Update() {
    if (!bExecute) return;
    v = PingPong(gameObject->GetWorld().GetEngine().time.time * speed, 1);
    // The same v places the arrow and samples the curve, so the power matches what the player
    // sees. On the default curve, v = 0.25 and power 4 give 1.
    finalPower = curve.Evaluate(v) * power;
    if (eng::RectTransform* a = mainArrow.Get()) a->anchoredPosition = startPoint + (endPoint - startPoint) * v;
}

void TutorialInfo::Start() { StartRoutine(OpenHowToPlay()); }

eng::Routine TutorialInfo::OpenHowToPlay() {
    co_await eng::WaitForSeconds(1.0);
    // The controller is looked up after the wait, so one that appears or goes within that second
    // is handled.
    if (QX_Controller* c = QX_Controller::Instance()) c->ShowHowToPlayWindow();
}
