// A portal: the player's body entering its volume vanishes (frozen, hidden, colliders off),
// is pinned at the portal for a moment, moves to the destination and shows up there again,
// upright, once the camera has caught up. A second entry during the sequence is ignored.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/player/ColliderHandler.h"

class Portal : public eng::Component {
    ENG_COMPONENT(Portal, eng::Component)
public:
    float afterDisappearWaitTime = 0.5f;
    bool disableCollidersWhenTeleporting = true;
    eng::Handle<eng::GameObject> teleportLocation;
    eng::Handle<ColliderHandler> playerTriggerColliderHandler;
    std::string teleportVFX;  // prefab of the effect at the body (empty: none)
    bool playerIsTeleporting = false;
    bool playerReachedDestination = false;

    void TeleportPlayer();
    void TogglePlayerAppear(bool on);
    void MovePlayer();
    void LockPlayerPosition();
    void OnPlayerTriggerEnter(eng::Collider& other);

    void Awake() override;
    void LateUpdate() override;

    static void Reflect(eng::TypeBuilder<Portal>& t) {
        t.Field("afterDisappearWaitTime", &Portal::afterDisappearWaitTime)
            .Field("disableCollidersWhenTeleporting", &Portal::disableCollidersWhenTeleporting)
            .Field("teleportLocation", &Portal::teleportLocation)
            .Field("playerTriggerColliderHandler", &Portal::playerTriggerColliderHandler)
            .Field("teleportVFX", &Portal::teleportVFX)
            .Method("TeleportPlayer", &Portal::TeleportPlayer)
            .Method("MovePlayer", &Portal::MovePlayer);
    }

private:
    void Trace(const char* phase);
};
