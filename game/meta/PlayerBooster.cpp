/*
 * Turns held time and upgrade level into a push multiplier, and switches the booster's effect
 * objects on and off. Boost adds one frame's time per call, so it has to be called every frame of
 * the hold before BoostAugment reads the total. Upgrade effects and trails go on at once and are
 * hidden later by Invoke, which takes the hiding method's name as a string.
 */
#include "game/meta/PlayerBooster.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/meta/IncrementalManager.h"
#include "game/shop/SharedRecord.h"

namespace game {

namespace {
constexpr double kUpgradeEffectSeconds = 1.5;
constexpr double kTrailSeconds = 1;
void Show(const eng::Handle<eng::GameObject>& h, bool visible) {
    if (eng::GameObject* go = h.Get()) go->SetActive(visible);
}
}  // namespace

int PlayerBooster::Level() const { return Config ? IncrementalManager::LevelOf(Config->ID) : 0; }

void PlayerBooster::Start() {
    eng::Handle<PlayerBooster> self(this);
    for (size_t i = 0; i < Upgradepairs.size(); ++i) {
        IncrementUpgradePair& pair = Upgradepairs[i];
        if (!pair.Config) continue;
        // The listener holds a handle and an index, not pointers, so a level-up after this
        // component is gone or the list has shrunk does nothing.
        pair.token = EditAsset(pair.Config).OnLevelUp.Subscribe([self, i] {
            PlayerBooster* b = self.Get();
            if (!b || i >= b->Upgradepairs.size()) return;
            // Switching off first restarts an effect still showing from the previous level-up.
            Show(b->Upgradepairs[i].UpgradeEffect, false);
            Show(b->Upgradepairs[i].UpgradeEffect, true);
            b->Invoke("HideUpgradeEffects", kUpgradeEffectSeconds);
        });
    }
    Show(ChargeEffect, false);
    for (const auto& t : TrailSystem) Show(t, false);
}

void PlayerBooster::OnDestroy() {
    for (IncrementUpgradePair& pair : Upgradepairs)
        if (pair.Config && pair.token) EditAsset(pair.Config).OnLevelUp.Unsubscribe(pair.token);
}

bool PlayerBooster::CanBoost() { return IncrementalManager::InCohort() && Level() != 0; }

void PlayerBooster::Boost() {
    if (Level() == 0) return;
    CurrentBoostTime += static_cast<float>(gameObject->GetWorld().GetEngine().time.deltaTime);
    if (CurrentBoostTime > kChargeShownAfter) Show(ChargeEffect, true);
}

float PlayerBooster::BoostAugment() {
    const int level = Level();
    if (level == 0 || !Config) return 1;
    const float a = std::clamp(static_cast<float>(level) / static_cast<float>(Config->MaxLevel()), 0.0f, 1.0f);
    // With a MaxBoostTimer of zero or less, any hold counts as full, which avoids dividing by
    // zero.
    const float b = MaxBoostTimer > 0 ? std::clamp(CurrentBoostTime / MaxBoostTimer, 0.0f, 1.0f) : 1.0f;
    // With MinBoost 0 and MaxBoost 10, level 5 of 10 aims at 5; half the hold time gives 1 + 0.5 *
    // (5 - 1) = 3.
    const float augment = 1 + b * (MinBoost + (MaxBoost - MinBoost) * a - 1);
    gameObject->GetWorld().GetEngine().trace.Emit("boost", {{"level", level}, {"held", CurrentBoostTime}, {"augment", augment}});
    return augment;
}

void PlayerBooster::DisableChargeEffect() { Show(ChargeEffect, false); }

void PlayerBooster::StartTrailEffect() {
    for (const auto& t : TrailSystem) Show(t, true);
    Invoke("HideTrails", kTrailSeconds);
}

void PlayerBooster::HideTrails() {
    for (const auto& t : TrailSystem) Show(t, false);
}

void PlayerBooster::HideUpgradeEffects() {
    for (const IncrementUpgradePair& pair : Upgradepairs) Show(pair.UpgradeEffect, false);
}

}  // namespace game
