/*
 * Runs the race result as coroutines over one fixed prize. Awake hides the panel and wires the
 * buttons, Show settles coinPrize and starts Presentation, and the two prize buttons lead to a
 * payment through Coin::AddCoins and on to the next level. They share closing, which the first
 * paid choice sets so that the other can't pay too, and presentation, the id of the running intro
 * or 0. The freeze button works apart from this flow.
 */
#include "game/race/RaceFinishWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/LevelManager.h"
#include "game/publisher/Halyard.h"
#include "game/player/QX_Controller.h"
#include "game/race/AIController.h"
#include "game/scoring/Coin.h"

namespace {
void SetAllActive(const std::vector<eng::Handle<eng::GameObject>>& list, bool on) {
    for (auto& h : list)
        if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
void SetButton(const eng::Handle<eng::Button>& b, bool on) {
    if (eng::Button* button = b.Get()) button->gameObject->SetActive(on);
}
void LoadNext() {
    if (LevelManager* lm = LevelManager::instance()) lm->LoadNextLevel();
}
}  // namespace

long long RaceFinishWindow::CountShown(long long from, long long to, double elapsed) {
    const double k = std::clamp(elapsed / kCountSeconds, 0.0, 1.0);
    return from + static_cast<long long>(std::floor(k * static_cast<double>(to - from)));
}

void RaceFinishWindow::Awake() {
    if (eng::GameObject* p = Parent.Get()) p->SetActive(false);
    SetButton(FreezeButton, false);
    eng::Handle<RaceFinishWindow> self(this);
    // The listeners hold a handle, not this, so a click that comes after the window is gone does
    // nothing.
    if (eng::Button* b = RVButton.Get()) b->onClick.AddListener([self] { if (self) self->OnRvClick(); });
    if (eng::Button* b = NoThanksButton.Get()) b->onClick.AddListener([self] { if (self) self->OnNoThanksClick(); });
    if (eng::Button* b = FreezeButton.Get()) b->onClick.AddListener([self] { if (self) self->FreezeOpponent(); });
}

void RaceFinishWindow::SetCount(long long value) {
    if (eng::Text* t = CoinCount.Get()) t->text = std::to_string(value);
}

void RaceFinishWindow::Show(bool playerWon) {
    if (shown) return;
    shown = true;
    LevelManager* lm = LevelManager::instance();
    // At counter 4 a win gives 400 and a loss 100; without a LevelManager the counter is taken as
    // 0, and so is the prize.
    coinPrize = Prize(playerWon, lm ? lm->fakeLevelCounter : 0);
    SetAllActive(FirstPlaceObjects, playerWon);
    SetAllActive(SecondPlaceObjects, !playerWon);
    SetButton(FreezeButton, false);
    gameObject->GetWorld().GetEngine().trace.Emit("race_result", {{"winner", playerWon ? "player" : "ai"}, {"prize", coinPrize}});
    presentation = StartRoutine(Presentation());
}

void RaceFinishWindow::Hide() {
    if (eng::GameObject* p = Parent.Get()) p->SetActive(false);
}

eng::Routine RaceFinishWindow::Presentation() {
    SetButton(RVButton, false);
    SetButton(NoThanksButton, false);
    co_await eng::WaitForSeconds(2);
    if (eng::GameObject* p = Parent.Get()) p->SetActive(true);
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    for (double elapsed = 0; elapsed < kCountSeconds; elapsed += engine.time.deltaTime) {
        SetCount(CountShown(0, coinPrize, elapsed));
        co_await eng::NextFrame();
    }
    // The loop ends once elapsed reaches 2 s, before that value is shown, so the exact prize is
    // written here.
    SetCount(coinPrize);
    SetButton(RVButton, true);
    co_await eng::WaitForSeconds(1);
    SetButton(NoThanksButton, true);
    presentation = 0;
}

void RaceFinishWindow::OnRvClick() {
    if (closing) return;
    eng::Log::Error("Will HSow An RV");
    // In its last second the intro is still waiting to show NoThanksButton; stopped, it can't
    // bring that up during the tripling.
    if (presentation != 0) StopRoutine(presentation);
    presentation = 0;
    eng::Handle<RaceFinishWindow> self(this);
    Halyard::ShowRewardedVideo([self](bool completed) {
        RaceFinishWindow* w = self.Get();
        // By the time the video ends the window may be gone or the prize taken by the other
        // button, so both are tested here.
        if (!w || !completed || w->closing) return;
        w->closing = true;
        // Paid before the animation, in one sum: for a prize of 300, 900 is added now and the
        // counter then plays from 300 to 900.
        Coin::AddCoins(CoinAmount(3 * w->coinPrize));
        w->gameObject->GetWorld().GetEngine().trace.Emit("race_prize", {{"amount", 3 * w->coinPrize}, {"tripled", true}});
        w->StartRoutine(w->Tripling());
    }, "Multiply_Race");
}

eng::Routine RaceFinishWindow::Tripling() {
    SetButton(RVButton, false);
    SetButton(NoThanksButton, false);
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    for (double elapsed = 0; elapsed < kCountSeconds; elapsed += engine.time.deltaTime) {
        SetCount(CountShown(coinPrize, 3LL * coinPrize, elapsed));
        co_await eng::NextFrame();
    }
    SetCount(3LL * coinPrize);
    co_await eng::WaitForSeconds(0.5);
    LoadNext();
}

void RaceFinishWindow::OnNoThanksClick() {
    if (closing) return;
    closing = true;
    Coin::AddCoins(CoinAmount(coinPrize));
    gameObject->GetWorld().GetEngine().trace.Emit("race_prize", {{"amount", coinPrize}, {"tripled", false}});
    Halyard::ShowInterstitial(LoadNext, false, std::string("After_Race"));
}

void RaceFinishWindow::FreezeOpponent() {
    Halyard::ShowRewardedVideo([](bool completed) {
        if (!completed) return;
        // The racer is looked up when the video ends, not when it starts, and one already frozen
        // is left alone.
        if (AIController* racer = AIController::Instance(); racer && !racer->HasBeenFrozen) racer->Freeze();
    }, "Freeze");
}

void RaceFinishWindow::ShowFreezeButton(bool on) {
    eng::Button* b = FreezeButton.Get();
    // Repeated calls with the same state stop here, so freeze_offer is traced once per appearance
    // and not once per call.
    if (!b || b->gameObject->ActiveSelf() == on) return;
    b->gameObject->SetActive(on);
    if (!on) return;
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    QX_Controller* player = QX_Controller::Instance();
    AIController* racer = AIController::Instance();
    const auto z = [](const eng::Handle<eng::Rigidbody>& b) { return b ? b->transform().GetPosition().z : 0.0f; };
    engine.trace.Emit("freeze_offer", {{"playerZ", player ? z(player->bodyMain) : 0.0f}, {"racerZ", racer ? z(racer->bodyMain) : 0.0f}});
}
