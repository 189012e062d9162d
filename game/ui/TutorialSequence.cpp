/*
 * Directs a tutorial scene through one coroutine, which Start picks by the interactive flag after
 * hiding whatever that coroutine will reveal. The demonstration runs on fixed waits and drives the
 * body itself, while the interactive version polls the finger and starts or stops time to match.
 * Both use the same two pose helpers: ReleaseLegsAndPull for the crouch or tuck, and Push for the
 * jump. Both wait for the landing platform to report it is finished; then one loads the next scene
 * and the other opens the win window.
 */
#include "game/ui/TutorialSequence.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameStatics.h"
#include "game/player/QX_Controller.h"
#include "game/publisher/Localization.h"
#include "game/race/GoalLine.h"
#include "game/ui/LevelWinUI.h"
#include "game/world/TutorialPlatform.h"

namespace {
constexpr const char* kTutDoneKey = "tutDone";
constexpr double kHeldAfterJump = 0.5;  // game seconds the finger must stay off after the jump
}  // namespace

TutorialSequence* TutorialSequence::Active() {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return nullptr;
    // Asked every frame by the screen player, also in levels that have none.
    struct Miss {
        uint64_t at = 0;
    };
    return engine->world.FindObjectOfTypeSinceMiss<TutorialSequence>(GameStatics::Get<Miss>().at);
}

void TutorialSequence::Start() {
    // Touch control is switched off before either coroutine starts, so pose changes come from the
    // sequence alone.
    if (QX_Controller* c = QX_Controller::Instance()) c->bDisableControl = true;
    SetHint(false);
    if (interactive) {
        // Scaled to nothing first so that Interactive can pop it in with a tween.
        if (eng::GameObject* t = tutText1.Get()) t->transform.SetLocalScale(eng::Vec3(0));
        StartRoutine(Interactive());
    } else {
        if (eng::GameObject* p = phoneOverlay.Get()) p->transform.SetLocalScale(eng::Vec3(0));
        // The overlay, icon, fade and closing text all begin invisible; Demonstration brings them
        // in one after another.
        if (eng::Image* g = gestureImage.Get()) g->color.a = 0;
        if (eng::CanvasGroup* f = fade.Get()) f->alpha = 0;
        if (eng::GameObject* y = yourTurnTxt.Get()) y->transform.SetLocalScale(eng::Vec3(0));
        StartRoutine(Demonstration());
    }
}

bool TutorialSequence::Held() const { return gameObject->GetWorld().GetEngine().input.GetMouseButton(0); }

// Returns 0 when there is no controller or body. That is not above the crouch target of 2, so the
// crouch loop ends at once instead of holding the tutorial there.
float TutorialSequence::BodyY() const {
    QX_Controller* c = QX_Controller::Instance();
    return c && c->bodyMain ? c->bodyMain->transform().GetPosition().y : 0.0f;
}

bool TutorialSequence::PlatformFinished() const {
    TutorialPlatform* p = TutorialPlatform::Instance();
    // Without a landing platform the scene cannot end by itself; end it rather than wait forever.
    return !p || p->finished;
}

void TutorialSequence::SetTimeScale(double scale) { gameObject->GetWorld().GetEngine().time.timeScale = scale; }

void TutorialSequence::ShowText(const std::string& key) {
    eng::GameObject* t = tutText1.Get();
    if (!t) return;
    // An empty key keeps the text already set and only makes it visible.
    if (!key.empty())
        if (eng::Text* text = t->GetComponentInChildren<eng::Text>()) text->text = Localization::GetTranslation(key);
    t->transform.SetLocalScale(eng::Vec3(1));
}

void TutorialSequence::HideText() {
    if (eng::GameObject* t = tutText1.Get()) t->transform.SetLocalScale(eng::Vec3(0));
}

void TutorialSequence::SetHint(bool shown) {
    if (eng::CanvasGroup* g = hintGroup.Get()) g->alpha = shown ? 1.0f : 0.0f;
}

void TutorialSequence::ReleaseLegsAndPull() {
    QX_Controller* c = QX_Controller::Instance();
    if (!c) return;
    if (LegsManager* legs = c->legsManager.Get()) legs->DisableConstraint();
    c->Pull();
}

void TutorialSequence::Push() {
    if (QX_Controller* c = QX_Controller::Instance()) c->Push();
}

// Turns the icon, waits as long as the 0.1 second tween takes, then swaps the sprite, so a caller
// that awaits it changes the pose only after the gesture is complete. Without an icon there is no
// wait.
eng::Routine TutorialSequence::TurnGesture(float degrees, bool hold) {
    eng::GameObject* icon = gestureImage ? gestureImage->gameObject : nullptr;
    if (icon) {
        eng::Tweens::LocalRotate(icon, eng::Vec3(0, 0, degrees), 0.1f);
        co_await eng::WaitForSeconds(0.1);
    }
    if (eng::Image* g = gestureImage.Get()) g->sprite = hold ? holdSprite : releasedSprite;
}

// Each tween is started and then followed by an explicit wait, because starting one does not pause
// the routine. Changing a duration therefore means checking the wait after it: the icon fades in
// over 0.25 and the routine waits 0.45, leaving 0.2 with the icon fully visible before the
// gesture.
eng::Routine TutorialSequence::Demonstration() {
    co_await eng::WaitForSeconds(1.2);
    SetTimeScale(0.9);
    if (eng::GameObject* p = phoneOverlay.Get()) eng::Tweens::Scale(p, 0.7f, 0.5f);
    co_await eng::WaitForSeconds(0.5);
    if (eng::Image* g = gestureImage.Get()) eng::Tweens::FadeField<eng::Graphic>(g, &eng::Graphic::color, 1.0f, 0.25f);
    co_await eng::WaitForSeconds(0.45);
    co_await TurnGesture(20, true);
    ReleaseLegsAndPull();
    co_await eng::WaitForSeconds(0.7);
    if (eng::Image* g = gestureImage.Get()) g->sprite = releasedSprite;
    if (eng::Image* g = gestureImage.Get()) eng::Tweens::LocalRotate(g->gameObject, eng::Vec3(0), 0.1f);
    Push();
    co_await eng::WaitForSeconds(0.1);
    // Slows the world just after the push, so the second hold can be seen while the body is in the
    // air; 0.9 returns once the tuck has begun.
    SetTimeScale(0.3);
    co_await eng::WaitForSeconds(0.25);
    co_await TurnGesture(20, true);
    ReleaseLegsAndPull();
    co_await eng::WaitForSeconds(0.2);
    SetTimeScale(0.9);
    // The only open-ended wait here: it lasts until the landing is reported, and normal speed is
    // restored after it.
    co_await eng::WaitUntil([this] { return PlatformFinished(); });
    SetTimeScale(1);
    co_await eng::WaitForSeconds(0.3);
    if (eng::Image* g = gestureImage.Get()) {
        g->sprite = releasedSprite;
        eng::Tweens::LocalRotate(g->gameObject, eng::Vec3(0), 0.1f);
    }
    co_await eng::WaitForSeconds(0.6);
    if (eng::Image* g = gestureImage.Get()) eng::Tweens::FadeField<eng::Graphic>(g, &eng::Graphic::color, 0.0f, 0.2f);
    co_await eng::WaitForSeconds(0.7);
    // The fade finishes before the closing text scales in, and the scene load comes last, once
    // that text has had a full second.
    if (eng::CanvasGroup* f = fade.Get()) eng::Tweens::Field(f, &eng::CanvasGroup::alpha, 1.0f, 0.3f);
    co_await eng::WaitForSeconds(0.3);
    if (eng::GameObject* y = yourTurnTxt.Get()) eng::Tweens::Scale(y, 1.0f, 0.3f).SetEase(eng::Ease::OutBack);
    co_await eng::WaitForSeconds(1.0);
    gameObject->GetWorld().GetEngine().scenes.LoadScene("tutorialInteractive");
}

// Alternates between waiting for the finger and running a stretch of the jump. Each wait tests
// whether the finger is down now, not the moment it was pressed, so a finger already in the right
// position passes straight away. Wanted is updated as the expected gesture changes.
eng::Routine TutorialSequence::Interactive() {
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    if (eng::GameObject* t = tutText1.Get()) eng::Tweens::Scale(t, 1.0f, 0.25f).SetEase(eng::Ease::OutBack);
    co_await eng::WaitForSeconds(0.25);

    wanted = Wanted::hold;
    co_await eng::WaitUntil([this] { return Held(); });
    HideText();
    ReleaseLegsAndPull();
    // The crouch ends when the body has sunk to this height or below.
    targetY = 2;
    // The crouch: holding lets it go on, letting go stops the world until the finger is back.
    while (BodyY() > targetY) {
        bool held = Held();
        SetTimeScale(held ? 1 : 0);
        SetHint(!held);
        co_await eng::NextFrame();
    }
    // Time stops before the release prompt, so the crouch cannot go deeper while the player reads
    // it.
    SetTimeScale(0);
    SetHint(false);
    ShowText("tut_3");
    wanted = Wanted::release;
    co_await eng::WaitUntil([this] { return !Held(); });

    SetTimeScale(1);
    HideText();
    Push();
    wanted = Wanted::nothing;
    // Only released game time counts: while the finger is down the world is frozen.
    const double jumpAt = engine.time.time;
    // Counts game time, which stands still at scale 0. If the jump starts at 10.0 and the finger
    // comes down at 10.2, about 0.3 is still left to run once it lifts again.
    while (engine.time.time - jumpAt < kHeldAfterJump) {
        bool held = Held();
        if (held)
            if (eng::Text* h = hintText.Get()) h->text = Localization::GetTranslation("tut_hint_2");
        SetTimeScale(held ? 0 : 1);
        SetHint(held);
        co_await eng::NextFrame();
    }

    SetTimeScale(0);
    SetHint(false);
    ShowText("tut_4");
    wanted = Wanted::hold;
    co_await eng::WaitUntil([this] { return Held(); });
    SetTimeScale(1);
    HideText();
    ReleaseLegsAndPull();
    // The mirror of the loop above: now holding runs the world and letting go freezes it, with the
    // hint shown while the finger is off.
    while (!PlatformFinished()) {
        bool held = Held();
        if (!held)
            if (eng::Text* h = hintText.Get()) h->text = Localization::GetTranslation("tut_hint_1");
        SetTimeScale(held ? 1 : 0);
        SetHint(!held);
        co_await eng::NextFrame();
    }
    SetTimeScale(1);
    SetHint(false);
    wanted = Wanted::release;

    if (GoalLine* goal = GoalLine::Instance())
        if (eng::ParticleSystem* confetti = goal->confetti.Get()) confetti->Play();
    co_await eng::WaitForSeconds(0.7);
    wanted = Wanted::nothing;
    // The win screen is optional. Its text is replaced before the window opens, and the done flag
    // is stored whether or not a screen was found.
    LevelWinUI* win = LevelWinUI::Active();
    if (win)
        if (eng::Text* t = win->levelCompleteText.Get()) t->text = Localization::GetTranslation("tut_5");
    engine.prefs.SetInt(kTutDoneKey, 1);
    if (win) win->ShowWindow();
}
