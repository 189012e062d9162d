/*
 * Works out what a pad pays and throws it as coins. Setup settles the amount, adds it to the win
 * screen when in a final target, then starts the burst, which Update advances. Collecting is
 * either scheduled here or left to the win screen.
 */
#include "game/scoring/CoinTriggerCreator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/core/LevelManager.h"
#include "game/player/GameCore.h"
#include "game/scoring/CoinTemplates.h"
#include "game/scoring/CoinValueGenerator.h"
#include "game/ui/LevelWinUI.h"

namespace {
int DisplayedLevel() {
    if (CoinValueGenerator::levelCounterSource) return CoinValueGenerator::levelCounterSource();
    if (LevelManager* flow = LevelManager::instance()) return flow->fakeLevelCounter;
    return 0;
}
}  // namespace

CoinAmount CoinTriggerCreator::GetRewardAmount(float coinsMultiplier, bool spawnsSingleCoin) {
    const int level = DisplayedLevel();
    // At level 9 with multiplier 1.5, n is 15; the factor floor(1.1^9) is 2, so the pad pays 30.
    const int n = static_cast<int>(std::floor(static_cast<float>(level + 1) * coinsMultiplier));
    CoinAmount amount = CoinValueGenerator::GenerateCoinAmount(CoinAmount(n), level).coinAmount;
    // Only a negative n leads here, since a zero n comes back as the bare level factor, which is
    // at least 1.
    if (amount <= 0) amount = 1;
    if (spawnsSingleCoin) amount = GetClosestFloorCoinValue(amount);
    return amount;
}

CoinAmount CoinTriggerCreator::GetClosestFloorCoinValue(const CoinAmount& value) {
    GameCore* core = GameCore::Instance();
    if (!core || core->rewardCoinPrefabs.empty()) return value;
    std::vector<CoinAmount> values;
    coins::TemplateValues(core->rewardCoinPrefabs, values);
    // Relies on ascending values. With 1, 5, 10 and 50, a value of 30 gives 10; a value below the
    // first entry still gives the first.
    CoinAmount best = values.front();
    for (const CoinAmount& v : values) {
        if (v > value) break;
        best = v;
    }
    return best;
}

void CoinTriggerCreator::Setup(float coinsMultiplier, bool inFinalTarget, bool spawnsSingleCoin) {
    isInFinalTarget = inFinalTarget;
    rewardAmount = GetRewardAmount(coinsMultiplier, spawnsSingleCoin);
    if (isInFinalTarget)
        if (LevelWinUI* win = LevelWinUI::Active()) {
            win->coinTriggerCreatorsList.emplace_back(this);
            win->earnedCoinsAmount += rewardAmount;
        }
    gameObject->GetWorld().GetEngine().trace.Emit("coin_trigger",
                                                  {{"amount", ToDecimal(rewardAmount)}, {"inFinalTarget", isInFinalTarget}});
    CreateCoins(rewardAmount);
}

void CoinTriggerCreator::CreateCoins(const CoinAmount& amount) {
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    burst.Throw(engine, transform().GetPosition(), amount);
    // Named by string, so it must match the name registered in Reflect.
    if (!isInFinalTarget) Invoke("CollectCoins", 1);
}

void CoinTriggerCreator::CollectCoins() { burst.Collect(gameObject->GetWorld().GetEngine()); }

void CoinTriggerCreator::Update() { burst.Step(gameObject->GetWorld().GetEngine()); }
