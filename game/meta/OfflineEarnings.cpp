/*
 * Pays coins for the time spent away from the game. Start compares the clock with a saved mark of
 * date and launch number, and when the reward is large enough a pop-up opens and player control is
 * switched off. Collecting pays the amount once, or times Multiplier after a completed video, then
 * closes the pop-up and gives control back. The mark is renewed when the pop-up opens, not when
 * the coins are paid.
 */
#include "game/meta/OfflineEarnings.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/core/QX_GAME.h"
#include "game/meta/BinaryPrefs.h"
#include "game/meta/IncrementalManager.h"
#include "game/player/QX_Controller.h"
#include "game/publisher/AnalyticsStorageHelper.h"
#include "game/publisher/Halyard.h"
#include "game/scoring/Coin.h"

namespace game {

namespace {
void SetControlDisabled(bool disabled) {
    if (QX_Controller* c = QX_Controller::Instance()) c->bDisableControl = disabled;
}
}  // namespace

void OfflinePopUp::FillIn(int earnings, int multiplier) {
    Earnings = earnings;
    Multiplier = multiplier;
    if (eng::Text* t = _EarningsText.Get()) t->text = std::to_string(earnings);
    if (eng::Text* t = _MultiplierText.Get()) t->text = "x" + std::to_string(multiplier);
    // Widened to 64 bits before multiplying, so the label's product cannot overflow int.
    if (eng::Text* t = _MultipliedText.Get()) t->text = std::to_string(static_cast<int64_t>(earnings) * multiplier);
}

// Level 0 when no config is assigned, which makes the reward 0 too.
int OfflineEarnings::Level() const { return Config ? IncrementalManager::LevelOf(Config->ID) : 0; }

// Grows linearly up to level * kCoinsPerLevel, reached after kSecondsToFull; half that time gives
// half the cap. A clock set back gives negative seconds, which clamp to 0.
int OfflineEarnings::Reward(int level, double secondsAway) {
    const int cap = level * kCoinsPerLevel;
    const float share = std::clamp(static_cast<float>(secondsAway) / kSecondsToFull, 0.0f, 1.0f);
    return static_cast<int>(share * static_cast<float>(cap));
}

void OfflineEarnings::Start() {
    eng::Handle<OfflineEarnings> self(this);
    if (eng::Button* b = CollectButton.Get())
        b->onClick.AddListener([self] {
            if (OfflineEarnings* o = self.Get()) o->CollectReward();
        });
    if (eng::Button* b = RVButton.Get())
        b->onClick.AddListener([self] {
            if (OfflineEarnings* o = self.Get()) o->RVCollectReward();
        });
    HidePopUp();
    // With no mark saved there is no absence to measure. The first mark is set only once the level
    // is above 1.
    if (BinaryPrefs::HasKey(kKey)) CalculateEarnings();
    else if (Level() > 1) SetLogin();
}

void OfflineEarnings::SetLogin() {
    LastShown mark{gameObject->GetWorld().GetEngine().clock.NowEpochSeconds(), AnalyticsStorageHelper::Instance().GetAppLaunchCount()};
    BinaryPrefs::SetClass(kKey, mark);
    // Written out at once instead of waiting for a later save.
    BinaryPrefs::ForceSave();
}

void OfflineEarnings::CalculateEarnings() {
    const LastShown mark = BinaryPrefs::GetClass<LastShown>(kKey);
    // The mark was made during this same app launch, so the player has not been away; this covers
    // Start running again.
    if (mark.LastSession == AnalyticsStorageHelper::Instance().GetAppLaunchCount()) return;
    const int level = Level();
    const int cap = level * kCoinsPerLevel;
    const int64_t seconds = gameObject->GetWorld().GetEngine().clock.NowEpochSeconds() - mark.Date;
    const int reward = Reward(level, static_cast<double>(seconds));
    gameObject->GetWorld().GetEngine().trace.Emit("offline_earnings", {{"amount", reward}, {"seconds", seconds}});
    // Exactly half the cap is not enough. Below the threshold the mark stays, so a later launch
    // measures from the same date and the time adds up.
    if (reward > cap / 2) ShowPopUp(reward);
    RewardAmount = reward;
}

void OfflineEarnings::ShowPopUp(int reward) {
    SetControlDisabled(true);
    PopUp.FillIn(reward, Multiplier);
    RewardAmount = reward;
    // Renewed here so that a later launch does not count this absence again.
    SetLogin();
    if (eng::GameObject* p = PopUp.Parent.Get()) p->SetActive(true);
}

void OfflineEarnings::HidePopUp() {
    if (eng::GameObject* p = PopUp.Parent.Get()) p->SetActive(false);
}

// Coins are handed out around the player when a QX_GAME exists, otherwise added straight to the
// balance.
void OfflineEarnings::Award(int coins) {
    if (QX_GAME* game = QX_GAME::Instance()) game->AwardCoinsAroundPlayer(CoinAmount(coins));
    else Coin::AddCoins(CoinAmount(coins));
    gameObject->GetWorld().GetEngine().trace.Emit("offline_earnings_paid", {{"amount", coins}});
}

void OfflineEarnings::CollectReward() {
    Award(RewardAmount);
    HidePopUp();
    SetControlDisabled(false);
}

void OfflineEarnings::RVCollectReward() {
    eng::Handle<OfflineEarnings> self(this);
    Halyard::ShowRewardedVideo(
        [self](bool completed) {
            OfflineEarnings* o = self.Get();
            // Without a completed video nothing is paid, and the pop-up stays open with control
            // still off.
            if (!completed || !o) return;
            o->Award(o->RewardAmount * o->Multiplier);
            o->HidePopUp();
            SetControlDisabled(false);
        },
        kKey);
}

}  // namespace game
