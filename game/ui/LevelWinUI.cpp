/*
 * Runs the win window as a chain of timed steps over two sums: earnedCoinsAmount, which the
 * bonuses raise, and extraEarnedCoins, which holds the bonuses alone. ShowWindow schedules the
 * bonus steps, and a finished triple-coins ad replays AddCoins and then collects by itself.
 * Collecting pays extraEarnedCoins at once, sends off the spawned coins and picks a prize. Control
 * then passes through the chest room, prize board and leaderboard as nested callbacks, the
 * innermost of which leaves the level.
 */
#include "game/ui/LevelWinUI.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "game/core/DataManager.h"
#include "game/core/LevelManager.h"
#include "game/core/QX_GAME.h"
#include "game/player/GameCore.h"
#include "game/player/QX_Controller.h"
#include "game/meta/ChestRoomAdapter.h"
#include "game/meta/ChestRoomKeysManager.h"
#include "game/meta/MetaRandom.h"
#include "game/meta/MysteryPrizeController.h"
#include "game/publisher/Halyard.h"
#include "game/publisher/Localization.h"
#include "game/scoring/CoinValueGenerator.h"
#include "game/scoring/CoinTriggerCreator.h"
#include "game/scoring/FinalTarget.h"
#include "game/scoring/TreasureChest.h"
#include "game/ui/GamifiedRVButton.h"
#include "game/ui/LevelEndHooks.h"

// Invoke schedules steps by these method names, so renaming one means changing its string here and
// at the Invoke calls.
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
// The range is checked on the big number first, because get_si gives no useful result for a value
// that does not fit. 3,000,000,000 becomes 2,147,483,647.
int32_t SaturatingInt32(const CoinAmount& v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v.get_si());
}
}  // namespace

LevelWinUI* LevelWinUI::Active() {
    // With a manager the search by name is skipped, even if the cast gives null.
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
    // The values are passed as parameters because a coroutine copies those into its frame.
    // Captures would live in the temporary lambda, which is gone by the time the wait ends.
    StartRoutine([](double s, std::function<void()> f) -> eng::Routine {
        co_await eng::WaitForSecondsRealtime(s);
        f();
    }(seconds, std::move(fn)));
}

// A null header hides all the headers that exist.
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

    // With nothing earned the window returns before any bonus is scheduled, so collected stars add
    // nothing.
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
    // An unset cohort does not equal the string, so it falls to the branch with stars alone.
    if (Halyard::GetPlayerCohort() == std::optional<std::string>("Incremental") && upgrade >= 1) {
        if (stars >= 1) {
            // The boost is a share of earnedCoinsAmount, so it must run after the star bonus is
            // in. The order is stars at 0.75, counter at 1.0, boost at 1.5, counter at 1.75.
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

// The needle takes an int32_t, so a larger total is clamped instead of wrapping.
void LevelWinUI::PassBaseValueToNeedle() {
    if (GamifiedRVButton* needle = gamifiedRvButton.Get()) needle->UpdateBaseValue(SaturatingInt32(earnedCoinsAmount));
}

// The bonus goes into both sums: earnedCoinsAmount feeds the counter and the needle,
// extraEarnedCoins is what OnPressedCollect pays directly. With 500 earned and 3 stars they become
// 800 and 300.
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
    // Each upgrade level is worth 5 percent: level 3 with 250 earned gives 37.5, paid as 37.
    const float product = (static_cast<float>(upgrade) * 5.0f / 100.0f) * static_cast<float>(earnedCoinsAmount.get_d());
    boostedCoins = CoinAmount(static_cast<double>(product));  // truncates toward zero
    // A share below one coin, such as 5 percent of 19, truncates to 0 and shows no header.
    if (boostedCoins <= 0) return;
    if (eng::Haptics* h = eng::Haptics::Current()) h->Success();
    extraEarnedCoins += boostedCoins;
    earnedCoinsAmount += boostedCoins;
    Invoke("AddBoostedCoins", 0.25);
    ShowOnlyHeader(extraCoinsHeader.Get());
    PassBaseValueToNeedle();
}

// Adds nothing itself: both bonus steps have already raised the sum, and this shows it a quarter
// of a second later.
void LevelWinUI::AddBoostedCoins() { UpdateCoinsCounterText(earnedCoinsAmount); }

// The buttons go off before the ad so that no second press can start another or collect meanwhile.
// They come back when the video is not completed or no ad is available; after a success they stay
// off, because the sequence collects by itself.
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
        // The interstitial stands in for a missing rewarded video and gives the same three steps,
        // with no completion to check.
        Halyard::ShowInterstitial([self] {
            if (LevelWinUI* ui = self.Get()) ui->DoAddCoinsSequence(3);
        });
    } else {
        SetButtonsInteractable(true);
    }
}

// For n = 3 the coins come at 0.75, 1.5 and 2.25 seconds and the collect at 3.0.
void LevelWinUI::DoAddCoinsSequence(int n) {
    for (int k = 1; k <= n; ++k) Invoke("AddCoins", 0.75 * k);
    Invoke("OnPressedCollect", 0.75 * (n + 1));
}

// Makes each touched source spawn its coins again, skipping handles whose object is gone.
// currentExtraCoinsAmount only feeds the counter here; OnPressedCollect does not pay from it.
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
    // This path bypasses ChooseNextPrizeAndLeave, which otherwise calls onLevelWon, so it is
    // called here.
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
        // The coins get 0.8 seconds to fly, so the next step comes about 1.05 seconds after the
        // press.
        AfterRealtime(0.8, [this] { ChooseNextPrizeAndLeave(); });
    });
}

void LevelWinUI::ChooseNextPrizeAndLeave() {
    if (onLevelWon) onLevelWon();
    nextPrize.reset();
    // Without a DataManager, or with nothing left to unlock, nextPrize stays empty.
    if (DataManager* data = DataManager::instance()) {
        SkinRef skin = data->GetNextSkin();
        TrickRef trick = data->GetNextTrick();
        bool takeTrick = trick && !skin;
        // With both kinds left a roll decides: 50 or more takes the trick, less takes the skin.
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
    OfferChestRoom();
}

void LevelWinUI::OfferChestRoom() {
    std::optional<RewardInfo> best;
    if (nextPrize) {
        RewardInfo info;
        info.Sprite = nextPrize->Icon;
        info.Amount = 1;
        best = info;
    }
    // Set before the room can open, and passed even when empty to say that there is no best
    // reward.
    if (ChestRoomAdapter* room = ChestRoomAdapter::Instance()) room->SetNextBestReward(best);
    const eng::Platform platform = Engine().app.platform;
    // Captures the platform by value and not this, since it may run after the window is gone.
    auto leave = [platform] {
        if (platform == eng::Platform::Android) {
            if (LevelManager* flow = LevelManager::instance()) flow->LoadNextLevel();
        } else {
            ShowRVSkinsWindow();  // the video skin window while video skins are left, else an interstitial
        }
    };
    auto onClose = [leave] {
        OfferMysteryPrize([leave] { OfferLeaderboard(leave); });
    };
    // The prize is copied: the room may close after this window is gone with its level.
    auto OnCollectedbest = [prize = nextPrize] {
        // PayPrize treats a prize without a skin or trick as coins, so only a real unlock gets
        // through.
        if (prize && prize->HasUnlockObject()) PayPrize(*prize);
    };
    if (ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance()) keys->TryOpenChestRoom(onClose, OnCollectedbest);
    else onClose();
}

// The plain way out: it pays nothing and skips the prize chain. The flag keeps a second press from
// loading the next level twice.
void LevelWinUI::OnPressedContinue() {
    if (pressedContinue) return;
    pressedContinue = true;
    Engine().trace.Emit("collect", {{"earned", "0"}, {"continue", true}});
    auto leave = [self = eng::Handle<LevelWinUI>(this)] {
        // Only hiding the panel needs the window; the next level loads even if it is gone.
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

// Level 1 tries a skin, level 2 gives 100 coins, level 3 a skin or else 150 coins. Level 6 tries a
// trick, then a skin, then gives 300 coins.
PrizeDefinition LevelWinUI::GetNextPrize(int level) {
    PrizeDefinition prize;
    DataManager* data = DataManager::instance();
    QX_GAME* game = QX_GAME::Instance();
    // Equal ends make the amount fixed, and they replace the 1 to 1 range set for an unlock.
    auto coins = [&] {
        prize.MinValue = prize.MaxValue = level * 50;
        prize.Icon = game ? game->CashIcon : std::string();
    };
    if (level != 1 && level % 6 == 0) {
        prize.MinValue = prize.MaxValue = 1;
        if (TrickRef trick = data ? data->GetNextTrick() : nullptr) {
            prize.Title = "New Trick!";
            prize.Icon = trick->icon;
            prize.UnlockObject = trick;
            return prize;
        }
    }
    // Level 6 with no trick left passes this test, as 6 is also a multiple of 3, and goes on to
    // the skin.
    if (level != 1 && level % 3 != 0) {
        coins();
        return prize;
    }
    prize.MinValue = prize.MaxValue = 1;
    if (SkinRef skin = data ? data->GetNextSkin() : nullptr) {
        prize.Title = "New Skin!";
        prize.Icon = skin->icon;
        prize.UnlockObject = skin;
    } else {
        coins();
    }
    return prize;
}

// A null skin or trick fails both tests below and is handled as coins.
void LevelWinUI::PayPrize(const PrizeDefinition& prize) {
    DataManager* data = DataManager::instance();
    if (const SkinRef* skin = std::get_if<SkinRef>(&prize.UnlockObject); skin && *skin) {
        if (data) data->UnlockSkin(*skin);
    } else if (const TrickRef* trick = std::get_if<TrickRef>(&prize.UnlockObject); trick && *trick) {
        if (data) data->UnlockTrick(*trick);
    } else {
        const int amount = prize.MaxValue > prize.MinValue ? meta::MetaRandom().Range(prize.MinValue, prize.MaxValue + 1) : prize.MinValue;
        // An empty range, as in a prize with no values set to pay, adds and saves nothing.
        if (amount <= 0) return;
        LevelEndHooks::AddCoins(amount);
        // Saved after the coins are added, so that the save can include them.
        if (data) data->SaveData();
    }
}

// Each path must hand on leave, or the chain stops and the level does not change. The pay callback
// holds its own copy of the prize, so it needs no window.
void LevelWinUI::OfferMysteryPrize(std::function<void()> leave) {
    MysteryPrizeController* board = MysteryPrizeController::Instance();
    if (!board) {
        leave();
        return;
    }
    const PrizeDefinition prize = GetNextPrize(MysteryPrizeController::MysteryPrizelevel());
    board->OpenMysteryPrize(prize, std::move(leave), [prize] { PayPrize(prize); });
}

void LevelWinUI::OfferLeaderboard(std::function<void()> leave) {
    GameCore* hud = GameCore::Instance();
    LevelManager* flow = LevelManager::instance();
    // Zero or less turns the leaderboard off, and the test below checks that before dividing by
    // it. With 5 here and a counter of 4, (4 + 1) % 5 is 0 and the board is shown.
    const int every = hud ? hud->leaderboardEveryLevels : 0;
    // The level just won is the one after the played-level counter.
    if (!hud || !flow || every <= 0 || (flow->fakeLevelCounter + 1) % every != 0) {
        leave();
        return;
    }
    hud->ShowLeaderBoard(std::move(leave));
}
