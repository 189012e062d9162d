#include "game/ui/LevelWinUI.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "game/core/DataManager.h"
#include "game/core/LevelManager.h"
#include "game/core/QX_GAME.h"
#include "game/player/QX_Controller.h"
#include "game/publisher/Halyard.h"
#include "game/publisher/Localization.h"
#include "game/scoring/CoinValueGenerator.h"
#include "game/scoring/CoinTriggerCreator.h"
#include "game/scoring/FinalTarget.h"
#include "game/scoring/TreasureChest.h"
#include "game/ui/GamifiedRVButton.h"
#include "game/ui/LevelEndHooks.h"

void LevelWinUI::Reflect(eng::TypeBuilder<LevelWinUI>& t) {
    t.Field("coinsUI", &LevelWinUI::coinsUI)
        .Field("coinsCounterText", &LevelWinUI::coinsCounterText)
        .Field("coinsCounterTextAnimator", &LevelWinUI::coinsCounterTextAnimator)
        .Field("mainPanel", &LevelWinUI::mainPanel)
        .Field("buttonsCanvasGroup", &LevelWinUI::buttonsCanvasGroup)
        .Field("tripleCoinsButton", &LevelWinUI::tripleCoinsButton)
        .Field("collectCoinsButton", &LevelWinUI::collectCoinsButton)
        .Field("collectButtonText", &LevelWinUI::collectButtonText)
        .Field("levelCompleteText", &LevelWinUI::levelCompleteText)
        .Field("gamifiedRvButton", &LevelWinUI::gamifiedRvButton)
        .Field("levelCompleteHeader", &LevelWinUI::levelCompleteHeader)
        .Field("starCollectedHeader", &LevelWinUI::starCollectedHeader)
        .Field("extraCoinsHeader", &LevelWinUI::extraCoinsHeader)
        .Method("ShowWindow", &LevelWinUI::ShowWindow)
        .Method("OnPressedTripleCoins", &LevelWinUI::OnPressedTripleCoins)
        .Method("OnPressedCollect", &LevelWinUI::OnPressedCollect)
        .Method("OnPressedContinue", &LevelWinUI::OnPressedContinue)
        .Method("StarsCollected", &LevelWinUI::StarsCollected)
        .Method("BoostCoins", &LevelWinUI::BoostCoins)
        .Method("AddBoostedCoins", &LevelWinUI::AddBoostedCoins)
        .Method("AddCoins", &LevelWinUI::AddCoins);
}

namespace {
void SetActive(const eng::Handle<eng::GameObject>& h, bool on) {
    if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
int32_t SaturatingInt32(const CoinAmount& v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v.get_si());
}
}  // namespace

LevelWinUI* LevelWinUI::Active() {
    if (QX_GAME* game = QX_GAME::Instance()) return dynamic_cast<LevelWinUI*>(game->levelWinUI.Get());
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return nullptr;
    std::vector<LevelWinUI*> all;
    engine->world.FindObjectsOfType<LevelWinUI>(all, true);
    const char* wanted = engine->app.platform == eng::Platform::IOS ? "levelWinUIImprovedRVs" : "levelWinUINew";
    for (LevelWinUI* ui : all)
        if (ui->gameObject->name == wanted) return ui;
    return all.empty() ? nullptr : all.front();
}

void LevelWinUI::Awake() {
    auto self = eng::Handle<LevelWinUI>(this);
    if (eng::Button* b = tripleCoinsButton.Get()) b->onClick.AddListener([self] {
            if (LevelWinUI* ui = self.Get()) ui->OnPressedTripleCoins();
        });
    if (eng::Button* b = collectCoinsButton.Get()) b->onClick.AddListener([self] {
            if (LevelWinUI* ui = self.Get()) ui->OnPressedCollect();
        });
}

void LevelWinUI::AfterRealtime(double seconds, std::function<void()> fn) {
    StartRoutine([](double s, std::function<void()> f) -> eng::Routine {
        co_await eng::WaitForSecondsRealtime(s);
        f();
    }(seconds, std::move(fn)));
}

void LevelWinUI::ShowOnlyHeader(eng::GameObject* header) {
    for (const auto* h : {&levelCompleteHeader, &starCollectedHeader, &extraCoinsHeader}) SetActive(*h, h->Get() == header);
}

void LevelWinUI::SetButtonsInteractable(bool on) {
    if (eng::CanvasGroup* g = buttonsCanvasGroup.Get()) g->interactable = on;
}

void LevelWinUI::ShowWindow() {
    if (eng::CanvasGroup* g = buttonsCanvasGroup.Get()) g->gameObject->SetActive(true);
    if (GamifiedRVButton* needle = gamifiedRvButton.Get()) needle->gameObject->SetActive(false);
    ShowOnlyHeader(levelCompleteHeader.Get());
    SetActive(mainPanel, true);
    if (QX_Controller* c = QX_Controller::Instance()) c->bDisableControl = true;
    Engine().trace.Emit("win_window", {{"earned", ToDecimal(earnedCoinsAmount)}});

    if (earnedCoinsAmount <= 0) {
        if (eng::Button* b = tripleCoinsButton.Get()) b->gameObject->SetActive(false);
        if (eng::Text* t = collectButtonText.Get()) t->text = Localization::GetTranslation("continue");
        SetActive(coinsUI, false);
        return;
    }
    currentExtraCoinsAmount = earnedCoinsAmount;
    if (eng::Text* t = collectButtonText.Get()) t->text = Localization::GetTranslation("collect");
    UpdateCoinsCounterText(currentExtraCoinsAmount);

    const int stars = starsCollectedSource ? starsCollectedSource() : 0;
    const int upgrade = extraCoinsLevelSource ? extraCoinsLevelSource() : 0;
    if (Halyard::GetPlayerCohort() == std::optional<std::string>("Incremental") && upgrade >= 1) {
        if (stars >= 1) {
            Invoke("StarsCollected", 0.75);
            Invoke("BoostCoins", 1.5);
        } else {
            Invoke("BoostCoins", 0.75);
        }
    } else if (stars >= 1) {
        Invoke("StarsCollected", 0.75);
    }
}

void LevelWinUI::UpdateCoinsCounterText(const CoinAmount& amount) {
    if (eng::Animator* a = coinsCounterTextAnimator.Get(); a && a->HasState("Increase")) a->Play("Increase", 0);
    if (eng::Text* t = coinsCounterText.Get()) t->text = "+" + CoinValueGenerator::AbbreviateCoinValue(amount).coinText;
    Engine().trace.Emit("earned", {{"amount", ToDecimal(amount)}});
}

void LevelWinUI::PassBaseValueToNeedle() {
    if (GamifiedRVButton* needle = gamifiedRvButton.Get()) needle->UpdateBaseValue(SaturatingInt32(earnedCoinsAmount));
}

void LevelWinUI::StarsCollected() {
    const int stars = starsCollectedSource ? starsCollectedSource() : 0;
    const CoinAmount bonus = CoinAmount(stars) * 100;
    Engine().trace.Emit("star_bonus", {{"amount", ToDecimal(bonus)}, {"stars", stars}});
    extraEarnedCoins += bonus;
    earnedCoinsAmount += bonus;
    Invoke("AddBoostedCoins", 0.25);
    ShowOnlyHeader(starCollectedHeader.Get());
    if (eng::Haptics* h = eng::Haptics::Current()) h->Success();
    PassBaseValueToNeedle();
}

void LevelWinUI::BoostCoins() {
    const int upgrade = extraCoinsLevelSource ? extraCoinsLevelSource() : 0;
    const float product = (static_cast<float>(upgrade) * 5.0f / 100.0f) * static_cast<float>(earnedCoinsAmount.get_d());
    boostedCoins = CoinAmount(static_cast<double>(product));  // truncates toward zero
    if (boostedCoins <= 0) return;
    if (eng::Haptics* h = eng::Haptics::Current()) h->Success();
    extraEarnedCoins += boostedCoins;
    earnedCoinsAmount += boostedCoins;
    Invoke("AddBoostedCoins", 0.25);
    ShowOnlyHeader(extraCoinsHeader.Get());
    PassBaseValueToNeedle();
}

void LevelWinUI::AddBoostedCoins() { UpdateCoinsCounterText(earnedCoinsAmount); }

void LevelWinUI::OnPressedTripleCoins() {
    SetButtonsInteractable(false);
    auto self = eng::Handle<LevelWinUI>(this);
    if (Halyard::IsRewardedVideoAvailable()) {
        Halyard::ShowRewardedVideo(
            [self](bool completed) {
                LevelWinUI* ui = self.Get();
                if (!ui) return;
                if (completed) ui->DoAddCoinsSequence(3);
                else ui->SetButtonsInteractable(true);
            },
            "Triple_Coins");
    } else if (Halyard::IsInterstitialAvailable()) {
        Halyard::ShowInterstitial([self] {
            if (LevelWinUI* ui = self.Get()) ui->DoAddCoinsSequence(3);
        });
    } else {
        SetButtonsInteractable(true);
    }
}

void LevelWinUI::DoAddCoinsSequence(int n) {
    for (int k = 1; k <= n; ++k) Invoke("AddCoins", 0.75 * k);
    Invoke("OnPressedCollect", 0.75 * (n + 1));
}

void LevelWinUI::AddCoins() {
    currentExtraCoinsAmount += earnedCoinsAmount;
    if (FinalTarget* pad = touchedFinalTarget.Get()) pad->CreateCoins(pad->reward);
    if (TreasureChest* chest = touchedTreasureChest.Get()) chest->CreateCoins();
    for (auto& h : coinTriggerCreatorsList)
        if (CoinTriggerCreator* creator = h.Get()) creator->CreateCoins(creator->rewardAmount);
    UpdateCoinsCounterText(currentExtraCoinsAmount);
}

void LevelWinUI::OnPressedCollect() {
    SetActive(mainPanel, false);
    Engine().trace.Emit("collect", {{"earned", ToDecimal(earnedCoinsAmount)}, {"extra", ToDecimal(extraEarnedCoins)}});
    LevelEndHooks::AddCoins(extraEarnedCoins);
    if (earnedCoinsAmount <= 0) {
        if (onLevelWon) onLevelWon();
        ShowRVSkinsWindow();
        return;
    }
    AfterRealtime(0.25, [this] {
        if (FinalTarget* pad = touchedFinalTarget.Get()) pad->CollectCoins();
        if (TreasureChest* chest = touchedTreasureChest.Get()) chest->CollectCoins();
        for (auto& h : coinTriggerCreatorsList)
            if (CoinTriggerCreator* creator = h.Get()) creator->CollectCoins();
        AfterRealtime(0.8, [this] { ChooseNextPrizeAndLeave(); });
    });
}

void LevelWinUI::ChooseNextPrizeAndLeave() {
    if (onLevelWon) onLevelWon();
    nextPrize.reset();
    if (DataManager* data = DataManager::instance()) {
        SkinRef skin = data->GetNextSkin();
        TrickRef trick = data->GetNextTrick();
        bool takeTrick = trick && !skin;
        if (skin && trick) takeTrick = Engine().random.Range(0, 100) >= 50;
        if (takeTrick) {
            PrizeDefinition p;
            p.Icon = trick->icon;
            p.UnlockObject = trick;
            nextPrize = p;
        } else if (skin) {
            PrizeDefinition p;
            p.Icon = skin->icon;
            p.UnlockObject = skin;
            nextPrize = p;
        }
    }
    // The chest room would open here with three keys held; without it the window closes at once.
    if (Engine().app.platform == eng::Platform::Android) {
        if (LevelManager* flow = LevelManager::instance()) flow->LoadNextLevel();
    } else {
        ShowRVSkinsWindow();
    }
}

void LevelWinUI::OnPressedContinue() {
    if (pressedContinue) return;
    pressedContinue = true;
    Engine().trace.Emit("collect", {{"earned", "0"}, {"continue", true}});
    auto leave = [self = eng::Handle<LevelWinUI>(this)] {
        if (LevelWinUI* ui = self.Get()) SetActive(ui->mainPanel, false);
        if (LevelManager* flow = LevelManager::instance()) flow->LoadNextLevel();
    };
    if (Engine().app.platform == eng::Platform::Android) leave();
    else Halyard::ShowInterstitial(leave);
}

void LevelWinUI::ShowAdAndThenGoToNextLevel() {
    Halyard::ShowInterstitial([] {
        if (LevelManager* flow = LevelManager::instance()) flow->LoadNextLevel();
    });
}
