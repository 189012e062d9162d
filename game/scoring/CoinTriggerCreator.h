// The coin spawner a coin pad creates on its first touch. It pays a level-scaled amount,
// (L + 1) x multiplier coins scaled by 1.1^L, or one coin of the nearest lower denomination for
// single-coin pads. Along the course its coins fly to the counter a second after the burst;
// inside a final target group they join the win screen's amount and wait for its collect.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/CoinAmount.h"
#include "game/scoring/CoinBurst.h"

class CoinTriggerCreator : public eng::Component {
    ENG_COMPONENT(CoinTriggerCreator, eng::Component)
public:
    CoinAmount rewardAmount = 0;
    bool isInFinalTarget = false;
    // The thrown coins still waiting to be collected.
    const std::vector<eng::Handle<eng::GameObject>>& createdCoinsList() const { return burst.coins; }

    void Setup(float coinsMultiplier, bool inFinalTarget, bool spawnsSingleCoin);
    static CoinAmount GetRewardAmount(float coinsMultiplier, bool spawnsSingleCoin);
    static CoinAmount GetClosestFloorCoinValue(const CoinAmount& value);
    void CreateCoins(const CoinAmount& amount);
    void CollectCoins();

    void Update() override;

    static void Reflect(eng::TypeBuilder<CoinTriggerCreator>& t) { t.Method("CollectCoins", &CoinTriggerCreator::CollectCoins); }

private:
    CoinBurst burst;
};
