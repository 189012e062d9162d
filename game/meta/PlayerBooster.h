// The jump booster of the "Incremental" cohort, on the player: while the first touch of a level
// is held it charges, and at the release the flip controller multiplies the push by
// BoostAugment(): up to MaxBoost at the highest booster level after MaxBoostTimer seconds held.
#pragma once
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "game/meta/IncrementalConfig.h"
#include "game/player/PlayerLinks.h"

namespace game {

// An upgrade's effect object, restarted whenever that upgrade's level rises.
struct IncrementUpgradePair {
    ENG_RECORD(IncrementUpgradePair)
    eng::AssetRef<IncrementalConfig> Config;
    eng::Handle<eng::GameObject> UpgradeEffect;
    int token = 0;
    static void Reflect(eng::TypeBuilder<IncrementUpgradePair>& t) {
        t.Field("Config", &IncrementUpgradePair::Config).Field("UpgradeEffect", &IncrementUpgradePair::UpgradeEffect);
    }
};

class PlayerBooster : public PlayerBoosterBase {
    ENG_COMPONENT(PlayerBooster, PlayerBoosterBase)
public:
    std::vector<IncrementUpgradePair> Upgradepairs;
    eng::AssetRef<IncrementalConfig> Config;
    eng::Handle<eng::GameObject> ChargeEffect;
    std::vector<eng::Handle<eng::GameObject>> TrailSystem;
    float MaxBoostTimer = 2;
    float CurrentBoostTime = 0;
    float MinBoost = 0;
    float MaxBoost = 10;

    static constexpr float kChargeShownAfter = 0.25f;

    void Start() override;
    void OnDestroy() override;
    bool CanBoost() override;
    void Boost() override;
    float BoostAugment() override;
    void StopChargeEffect() override { DisableChargeEffect(); }
    void StartTrailEffect() override;
    void DisableChargeEffect();
    // Scheduled steps.
    void HideTrails();
    void HideUpgradeEffects();

    int Level() const;

    static void Reflect(eng::TypeBuilder<PlayerBooster>& t) {
        t.Field("Upgradepairs", &PlayerBooster::Upgradepairs)
            .Field("Config", &PlayerBooster::Config)
            .Field("ChargeEffect", &PlayerBooster::ChargeEffect)
            .Field("TrailSystem", &PlayerBooster::TrailSystem)
            .Field("MaxBoostTimer", &PlayerBooster::MaxBoostTimer)
            .Field("CurrentBoostTime", &PlayerBooster::CurrentBoostTime)
            .Field("MinBoost", &PlayerBooster::MinBoost)
            .Field("MaxBoost", &PlayerBooster::MaxBoost)
            .Method("HideTrails", &PlayerBooster::HideTrails)
            .Method("HideUpgradeEffects", &PlayerBooster::HideUpgradeEffects);
    }
};

}  // namespace game
