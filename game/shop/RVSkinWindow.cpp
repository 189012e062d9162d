/*
 * Runs the video skin window from opening to leaving. ToggleWindow shows the saved percentage and
 * starts Fill, which animates one step further on screen only. The saved index and percentage stay
 * as they were until Leave calls UpdateDataRVSkinPercentage, so the unlock and use-now handlers
 * can still look up the skin on display. Fill ends by showing either the continue button or the
 * unlock and lose-it pair. Every handler that closes the window goes through Leave, which saves
 * first and then moves on to the next level.
 */
#include "game/shop/RVSkinWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "game/core/DataManager.h"
#include "game/player/QX_Controller.h"
#include "game/publisher/Halyard.h"
#include "game/scoring/CueSound.h"
#include "game/shop/ShopTiles.h"
#include "game/shop/ShopWindowParts.h"
#include "game/shop/SkinShopWindow.h"
#include "game/ui/LevelWinUI.h"

void RVSkinWindow::Reflect(eng::TypeBuilder<RVSkinWindow>& t) {
    t.Field("skinImage", &RVSkinWindow::skinImage)
        .Field("silhouetteImage", &RVSkinWindow::silhouetteImage)
        .Field("percentageText", &RVSkinWindow::percentageText)
        .Field("canvasGroup", &RVSkinWindow::canvasGroup)
        .Field("continueButton", &RVSkinWindow::continueButton)
        .Field("unlockButton", &RVSkinWindow::unlockButton)
        .Field("loseItButton", &RVSkinWindow::loseItButton)
        .Field("useNowButton", &RVSkinWindow::useNowButton)
        .Field("skinAnimator", &RVSkinWindow::skinAnimator)
        .Field("reached100PercentFX", &RVSkinWindow::reached100PercentFX)
        .Field("percentageIncreaseSound", &RVSkinWindow::percentageIncreaseSound)
        .Field("reached100PercentageSound", &RVSkinWindow::reached100PercentageSound)
        .Method("OnPressedContinue", &RVSkinWindow::OnPressedContinue)
        .Method("OnPressedUnlock", &RVSkinWindow::OnPressedUnlock)
        .Method("OnPressedUseNow", &RVSkinWindow::OnPressedUseNow)
        .Method("OnPressedLoseIt", &RVSkinWindow::OnPressedLoseIt);
}

namespace {
// The listener holds a handle instead of a raw pointer and resolves it on each click, so a click
// that arrives when the window is gone does nothing.
void Bind(eng::Handle<eng::Button>& button, eng::Handle<RVSkinWindow> self, void (RVSkinWindow::*fn)()) {
    if (eng::Button* b = button.Get()) b->onClick.AddListener([self, fn] {
            if (RVSkinWindow* w = self.Get()) (w->*fn)();
        });
}
void Show(eng::Handle<eng::Button>& b, bool on) {
    if (eng::Button* button = b.Get()) button->gameObject->SetActive(on);
}
}  // namespace

void RVSkinWindow::Awake() {
    eng::Handle<RVSkinWindow> self(this);
    Bind(continueButton, self, &RVSkinWindow::OnPressedContinue);
    Bind(unlockButton, self, &RVSkinWindow::OnPressedUnlock);
    Bind(useNowButton, self, &RVSkinWindow::OnPressedUseNow);
    Bind(loseItButton, self, &RVSkinWindow::OnPressedLoseIt);
}

// Falls back to 10 points when there is no data manager or no skin settings. The window display
// and the saved progress both use this value, so they agree on whether 100 is reached.
float RVSkinWindow::Step() {
    DataManager* data = DataManager::instance();
    return data && data->skinSettings ? data->skinSettings->rvSkinPercentageIncreaseAmount : 10.0f;
}

void RVSkinWindow::UpdateDataRVSkinPercentage() {
    DataManager* data = DataManager::instance();
    if (!data) return;
    data->currentRVSkinPercentage += Step();
    // Whatever passes 100 is dropped, not carried over: 90 + 10 and 95 + 10 both give the next
    // index at 0.
    if (data->currentRVSkinPercentage >= 100) {
        data->currentRVSkinIndex += 1;
        data->currentRVSkinPercentage = 0;
    }
    // A static method has no gameObject to reach the engine through, so it asks for the current
    // one and skips the trace if there is none.
    if (eng::Engine* e = eng::Engine::Current())
        e->trace.Emit("rv_skin_progress", {{"index", data->currentRVSkinIndex}, {"percentage", data->currentRVSkinPercentage}});
}

// ToggleWindow switches the canvas group's object when there is one, so this component's own
// object being active is not enough.
bool RVSkinWindow::IsShown() const { return gameObject->ActiveInHierarchy() && canvasGroup && canvasGroup->gameObject->ActiveInHierarchy(); }

void RVSkinWindow::ShowPercentage(float p) {
    if (eng::Image* i = skinImage.Get()) i->SetFillAmount(p / 100.0f);
    // Rounded down, so 99.9 still reads 99% and 100% appears only when the fill really gets there.
    if (eng::Text* t = percentageText.Get()) t->text = std::to_string(static_cast<int>(std::floor(p))) + "%";
}

void RVSkinWindow::SetButtons(bool cont, bool unlock, bool loseIt, bool useNow) {
    Show(continueButton, cont);
    Show(unlockButton, unlock);
    Show(loseItButton, loseIt);
    Show(useNowButton, useNow);
}

void RVSkinWindow::ToggleWindow(bool on) {
    eng::GameObject* window = canvasGroup ? canvasGroup->gameObject : gameObject;
    if (!on) {
        window->SetActive(false);
        return;
    }
    // Rearms Leave for this showing; without it a window opened a second time could not be left.
    leaving = false;
    window->SetActive(true);
    DataManager* data = DataManager::instance();
    if (!data) return;
    if (SkinRef skin = data->skinSettings ? data->skinSettings->GetCurrentRVSkinData() : nullptr) {
        if (eng::Image* i = skinImage.Get()) i->sprite = skin->icon;
        // A skin without an outline picture uses its normal icon as the silhouette.
        if (eng::Image* i = silhouetteImage.Get()) i->sprite = skin->iconOutline.empty() ? skin->icon : skin->iconOutline;
    }
    ShowPercentage(data->currentRVSkinPercentage);
    SetButtons(false, false, false, false);
    // When this step will reach 100, input stays off during the fill and OnReached100Percentage
    // turns it on again. With a step of 10, a saved 80 leaves the group interactable and a saved
    // 90 does not.
    if (eng::CanvasGroup* cg = canvasGroup.Get()) cg->interactable = data->currentRVSkinPercentage + Step() < 100;
    if (QX_Controller* c = QX_Controller::Instance()) c->bDisableControl = true;
    Engine().trace.Emit("rv_skin_window", {{"index", data->currentRVSkinIndex}, {"percentage", data->currentRVSkinPercentage}});
    StartRoutine(Fill());
}

// Works on a local copy of the percentage and never writes the saved one. It moves 9 points per
// unscaled second, so a step of 10 takes about 1.1 seconds.
eng::Routine RVSkinWindow::Fill() {
    eng::Engine& engine = Engine();
    DataManager* data = DataManager::instance();
    float current = data ? data->currentRVSkinPercentage : 0;
    const float target = current + Step();
    // The pitch rises with the percentage: 0.25 at 0 %, 0.75 at 50 %.
    eng::Handle<eng::AudioSource> sound(CueSound::Play(percentageIncreaseSound, 0.25f, true, 0.25f + current / 100.0f));
    for (;;) {
        if (eng::AudioSource* s = sound.Get()) s->pitch = 0.25f + current / 100.0f;
        // The minimum makes the last frame land exactly on the target, which is what ends the
        // loop.
        current = std::min(target, current + 9.0f * static_cast<float>(engine.time.unscaledDeltaTime));
        ShowPercentage(current);
        if (current >= target) break;
        co_await eng::NextFrame();
    }
    if (eng::AudioSource* s = sound.Get()) s->Stop();
    if (target >= 100) OnReached100Percentage();
    else Show(continueButton, true);
}

void RVSkinWindow::OnReached100Percentage() {
    CueSound::Play(reached100PercentageSound, 0.5f, false, 1);
    if (eng::CanvasGroup* cg = canvasGroup.Get()) cg->interactable = true;
    Show(unlockButton, true);
    Show(loseItButton, true);
    if (eng::GameObject* fx = reached100PercentFX.Get()) {
        fx->SetActive(true);
        if (auto* ps = fx->GetComponent<eng::ParticleSystem>()) ps->Play();
    }
    if (eng::Animator* a = skinAnimator.Get()) a->Play("Bounce");
}

void RVSkinWindow::Leave() {
    if (leaving) return;  // one way out per showing
    // Set before anything else, because a second press would add the step again: from 40 with a
    // step of 10, the save would hold 60 instead of 50.
    leaving = true;
    UpdateDataRVSkinPercentage();
    LevelWinUI::ShowAdAndThenGoToNextLevel();
}

void RVSkinWindow::OnPressedContinue() { Leave(); }

// The skin is looked up inside the reward callback, where the index still points at the displayed
// skin because only Leave advances it. The callback replaces unlock and lose-it with continue and
// use-now, so the player still has to press one of them to leave.
void RVSkinWindow::OnPressedUnlock() {
    shop::OfferRewarded(canvasGroup, "Unlock_Skin", [self = eng::Handle<RVSkinWindow>(this)] {
        RVSkinWindow* w = self.Get();
        if (!w) return;
        if (eng::CanvasGroup* cg = w->canvasGroup.Get()) cg->interactable = true;
        w->SetButtons(true, false, false, true);
        DataManager* data = DataManager::instance();
        SkinRef skin = data && data->skinSettings ? data->skinSettings->GetCurrentRVSkinData() : nullptr;
        SkinShopWindow* skins = ActiveSkinShop();
        if (skin && skins) skins->UnlockSkin(skins->GetSkinLayoutElement(skin.get()), "video");
        else if (skin && data) data->UnlockSkin(skin);  // no shop in this scene: the store still owns it
    });
}

void RVSkinWindow::OnPressedUseNow() {
    DataManager* data = DataManager::instance();
    SkinRef skin = data && data->skinSettings ? data->skinSettings->GetCurrentRVSkinData() : nullptr;
    // Has to come before Leave, which may advance the index to the next skin. Without an active
    // skin shop nothing is put on, but the window still closes.
    if (SkinShopWindow* skins = ActiveSkinShop(); skins && skin) skins->OnLayoutElementClick(skin);
    Leave();
}

void RVSkinWindow::OnPressedLoseIt() { Leave(); }
