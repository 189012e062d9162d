/*
 * Turns a touch on the pad's collider relay into one payout. Awake installs both callbacks, which
 * end in the same handler; that handler latches on the first player touch, then creates the
 * spawner and, in a final target, starts the group's slow motion.
 */
#include "game/scoring/CoinTriggerObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "game/core/QX_GAME.h"
#include "game/scoring/CoinTriggerCreator.h"
#include "game/scoring/FinalTargetGroup.h"

void CoinTriggerObject::Awake() { SetupColliders(); }

void CoinTriggerObject::SetupColliders() {
    ColliderHandler* relay = colliderHandler.Get();
    if (!relay) return;
    // The callbacks hold a handle rather than a raw pointer, so a relay that outlives the pad
    // finds null and does nothing.
    auto self = eng::Handle<CoinTriggerObject>(this);
    relay->onCollisionEnterFunction = [self](const eng::Collision& c) {
        if (CoinTriggerObject* o = self.Get()) o->OnPlayerCollisionEnter(c);
    };
    relay->onTriggerEnterFunction = [self](eng::Collider& c) {
        if (CoinTriggerObject* o = self.Get()) o->OnPlayerTriggerEnter(c);
    };
}

void CoinTriggerObject::OnPlayerCollisionEnter(const eng::Collision& c) { OnAnyPlayerCollisionTypeEnter(c.gameObject); }

void CoinTriggerObject::OnPlayerTriggerEnter(eng::Collider& other) { OnAnyPlayerCollisionTypeEnter(other.gameObject); }

void CoinTriggerObject::OnAnyPlayerCollisionTypeEnter(eng::GameObject* other) {
    // Other objects return before the latch is set, so they don't use up the pad's one payout.
    if (triggeredPlayerCollision || !other || !other->CompareTag("Player")) return;
    triggeredPlayerCollision = true;
    if (hasReward) CreateCoinTriggerCreator();
    if (isInFinalTarget) ActivateSlowMotion();
}

void CoinTriggerObject::CreateCoinTriggerCreator() {
    eng::GameObject* spawner = eng::InstantiatePrefab(gameObject->GetWorld().GetEngine(), coinTriggerCreatorPrefab);
    CoinTriggerCreator* creator = spawner ? spawner->GetComponent<CoinTriggerCreator>() : nullptr;
    if (!creator) return;
    // Placed before Setup, which throws the coins from the spawner's position.
    spawner->transform.SetPositionAndRotation(transform().GetPosition(), eng::Quat(1, 0, 0, 0));
    creator->Setup(coinsMultiplier, isInFinalTarget, spawnsSingleCoin);
}

void CoinTriggerObject::ActivateSlowMotion() {
    QX_GAME* game = QX_GAME::Instance();
    auto* group = game ? dynamic_cast<FinalTargetGroup*>(game->finalTargetGroup.Get()) : nullptr;
    // The flag sits on the group, so its other pads pay out without starting the slow motion
    // again.
    if (!group || group->coinTriggerObjectActivatedSlowMotion) return;
    group->coinTriggerObjectActivatedSlowMotion = true;
    group->FocusSlowMotionCamera();
    group->ToggleSlowMotion(true);
}
