// A coin pad (or ring, or box) of the course: the first touch of the player, by contact or
// through a trigger, creates a coin spawner at the pad that pays a level-scaled amount. Inside
// a final target group the first such touch also starts the group's slow motion.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/player/ColliderHandler.h"

class CoinTriggerObject : public eng::Component {
    ENG_COMPONENT(CoinTriggerObject, eng::Component)
public:
    eng::Handle<ColliderHandler> colliderHandler;
    std::string coinTriggerCreatorPrefab;
    bool hasReward = true;
    bool spawnsSingleCoin = false;
    float coinsMultiplier = 1;
    bool isInFinalTarget = false;
    bool triggeredPlayerCollision = false;

    void SetupColliders();
    void OnPlayerCollisionEnter(const eng::Collision& c);
    void OnPlayerTriggerEnter(eng::Collider& other);
    void OnAnyPlayerCollisionTypeEnter(eng::GameObject* other);
    void CreateCoinTriggerCreator();
    void ActivateSlowMotion();

    void Awake() override;

    static void Reflect(eng::TypeBuilder<CoinTriggerObject>& t) {
        t.Field("colliderHandler", &CoinTriggerObject::colliderHandler)
            .Field("coinTriggerCreatorPrefab", &CoinTriggerObject::coinTriggerCreatorPrefab)
            .Field("hasReward", &CoinTriggerObject::hasReward)
            .Field("spawnsSingleCoin", &CoinTriggerObject::spawnsSingleCoin)
            .Field("coinsMultiplier", &CoinTriggerObject::coinsMultiplier)
            .Method("CreateCoinTriggerCreator", &CoinTriggerObject::CreateCoinTriggerCreator)
            .Method("ActivateSlowMotion", &CoinTriggerObject::ActivateSlowMotion);
    }
};
