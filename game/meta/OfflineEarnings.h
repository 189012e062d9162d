// Coins for time away from the game, for the "Incremental" cohort's offline-earnings upgrade:
// at the first start of a launch, the time since the last login mark (the engine's wall clock)
// pays up to level x 500 coins, the full amount after 30 s away; a pop-up offers them, or three
// times as much for a rewarded video. A clock that went backwards pays nothing.
#pragma once
#include <cstdint>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/meta/IncrementalConfig.h"

namespace game {

// The last login mark, kept in the meta store under "OfflineEarnings".
struct LastShown {
    ENG_RECORD(LastShown)
    int64_t Date = 0;     // wall-clock seconds since the epoch
    int LastSession = 0;  // the app launch count then
    static void Reflect(eng::TypeBuilder<LastShown>& t) {
        t.Field("Date", &LastShown::Date).Field("LastSession", &LastShown::LastSession);
    }
};

struct OfflinePopUp {
    ENG_RECORD(OfflinePopUp)
    eng::Handle<eng::GameObject> Parent;
    eng::Handle<eng::Text> _EarningsText, _MultipliedText, _MultiplierText;
    int Earnings = 0;
    int Multiplier = 2;

    void FillIn(int earnings, int multiplier);

    static void Reflect(eng::TypeBuilder<OfflinePopUp>& t) {
        t.Field("Parent", &OfflinePopUp::Parent)
            .Field("_EarningsText", &OfflinePopUp::_EarningsText)
            .Field("_MultipliedText", &OfflinePopUp::_MultipliedText)
            .Field("_MultiplierText", &OfflinePopUp::_MultiplierText)
            .Field("Multiplier", &OfflinePopUp::Multiplier);
    }
};

class OfflineEarnings : public eng::Component {
    ENG_COMPONENT(OfflineEarnings, eng::Component)
public:
    eng::AssetRef<IncrementalConfig> Config;
    OfflinePopUp PopUp;
    int RewardAmount = 0;
    int Multiplier = 3;
    eng::Handle<eng::Button> CollectButton, RVButton;  // the pop-up's two buttons

    static constexpr const char* kKey = "OfflineEarnings";
    static constexpr int kCoinsPerLevel = 500;
    static constexpr float kSecondsToFull = 30;

    void Start() override;
    void SetLogin();
    void CalculateEarnings();
    void ShowPopUp(int reward);
    void CollectReward();
    void RVCollectReward();

    // The coins `secondsAway` pay at an offline-earnings level.
    static int Reward(int level, double secondsAway);

    static void Reflect(eng::TypeBuilder<OfflineEarnings>& t) {
        t.Field("Config", &OfflineEarnings::Config)
            .Field("PopUp", &OfflineEarnings::PopUp)
            .Field("RewardAmount", &OfflineEarnings::RewardAmount)
            .Field("Multiplier", &OfflineEarnings::Multiplier)
            .Field("CollectButton", &OfflineEarnings::CollectButton)
            .Field("RVButton", &OfflineEarnings::RVButton)
            .Method("CollectReward", &OfflineEarnings::CollectReward)
            .Method("RVCollectReward", &OfflineEarnings::RVCollectReward);
    }

private:
    int Level() const;
    void Award(int coins);
    void HidePopUp();
};

}  // namespace game
