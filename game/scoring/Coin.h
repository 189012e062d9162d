// A coin in the 3D scene. Level coins set themselves up at creation: the level's scaled amount
// picks one of GameCore's coinPrefabs, whose look and value the coin copies. Reward coins get
// their value from whoever spawns them. A waiting coin spins; the player running into it flies
// it to the coin counter, where its value joins the total. A flip coin only pops (a turn, a
// hop and a shrink) and is gone after about a second, its value already paid by the spawner.
// AddCoins is the one way the coin total changes; UpdateCoinsUI rewrites every coin counter.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "game/core/CoinAmount.h"

class QX_GAME;

class Coin : public eng::Component {
    ENG_COMPONENT(Coin, eng::Component)
public:
    std::string collectCoinFXPrefab;  // prefab path of the pick-up effect
    bool rotate = false;
    bool isRewardCoin = false;
    std::string coinValueString;  // decimal text of the value, read on first demand
    CoinAmount coinValue = 0;     // 0: not read yet
    eng::Tween rotTween;

    static constexpr float kLevelCoinScale = 1.7f;
    static constexpr float kCollectSeconds = 0.4f;
    static constexpr double kEffectSeconds = 3;  // lifetime of the spawned one-shot effects

    // The value, reading coinValueString while it is still 0 (text that is not a decimal
    // integer is logged and reads as 0).
    const CoinAmount& GetCoinValue();
    void SetCoinValue(const CoinAmount& value) { coinValue = value; }

    void SetupCoinInformation();
    void PlayShortFlipAnimation();
    // The pick-up: sound, effect, and the flight to the counter (frame by frame, scaled time).
    void CollectCoin();

    static void AddCoins(const CoinAmount& amount);
    static void UpdateCoinsUI();
    static void UpdateCoinsUI(QX_GAME& game);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;

    static void Reflect(eng::TypeBuilder<Coin>& t) {
        t.Field("collectCoinFXPrefab", &Coin::collectCoinFXPrefab)
            .Field("rotate", &Coin::rotate)
            .Field("isRewardCoin", &Coin::isRewardCoin)
            .Field("coinValueString", &Coin::coinValueString)
            .Field("coinValue", &Coin::coinValue)
            .Method("SetupCoinInformation", &Coin::SetupCoinInformation)
            .Method("PlayShortFlipAnimation", &Coin::PlayShortFlipAnimation)
            .Method("CollectCoin", &Coin::CollectCoin);
    }

private:
    eng::Routine CollectRoutine();
    bool collecting = false;
};
