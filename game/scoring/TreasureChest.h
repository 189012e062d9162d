// A chest that ends a level in place of the final targets. The player's touch freezes the body,
// adds the chest's reward to the win screen and sends the camera to its orbit pivot; a second
// later the lid opens, and its "Open" animation calls OnChestStartedOpening, which bursts the
// coins and brings up the win screen a second after that. The win screen's collect flies the
// coins to the counter. A chest opens once.
#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/CoinAmount.h"
#include "game/player/ColliderHandler.h"
#include "game/scoring/CoinBurst.h"

class TreasureChest : public eng::Component {
    ENG_COMPONENT(TreasureChest, eng::Component)
public:
    int rewardMultiplier = 1;
    eng::Handle<ColliderHandler> playerTriggerColliderHandler;
    eng::Handle<eng::Animator> chestAnimator;
    eng::Handle<eng::GameObject> touchChestVFX;
    CoinAmount rewardAmount = 0;
    bool playerTriggeredChest = false;

    const std::vector<eng::Handle<eng::GameObject>>& createdCoinsList() const { return burst.coins; }

    void Setup();
    CoinAmount GetRewardAmount() const;
    void StartOpenChestSequence();
    void OpenChest();
    void OnChestStartedOpening();
    void CreateCoins();
    void CollectCoins();
    void ShowVictoryScreen();
    void OnPlayerTriggerEnter(eng::Collider& other);

    void Start() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<TreasureChest>& t) {
        t.Field("rewardMultiplier", &TreasureChest::rewardMultiplier)
            .Field("playerTriggerColliderHandler", &TreasureChest::playerTriggerColliderHandler)
            .Field("chestAnimator", &TreasureChest::chestAnimator)
            .Field("touchChestVFX", &TreasureChest::touchChestVFX)
            .Method("OpenChest", &TreasureChest::OpenChest)
            .Method("OnChestStartedOpening", &TreasureChest::OnChestStartedOpening)
            .Method("CreateCoins", &TreasureChest::CreateCoins)
            .Method("CollectCoins", &TreasureChest::CollectCoins)
            .Method("ShowVictoryScreen", &TreasureChest::ShowVictoryScreen);
    }

private:
    void Trace(const char* state);
    CoinBurst burst;
    bool opened = false;
};
