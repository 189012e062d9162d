// A platform that shuttles between its start and an end point (or, when it teleports, jumps
// back to the start once the start area is free of the player) and carries the player standing
// on it: the body parts inside its standing volume make the body ride along. The first move waits `waitTime` after the level
// starts, or after the player enters one of the activation volumes. The race car builds on it.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Ease.h"
#include "engine/view/MeshRenderer.h"
#include "game/player/ColliderHandler.h"

class MovingPlatform : public eng::Component {
    ENG_COMPONENT(MovingPlatform, eng::Component)
public:
    eng::Ease easeMode = eng::Ease::InOutQuad;
    float moveTime = 1;
    float waitTime = 1;
    bool loops = true;
    bool teleports = false;
    bool usesActivationTrigger = false;
    std::vector<eng::Handle<ColliderHandler>> activationTriggersList;
    eng::Vec3 endPoint{0};  // an offset from the start in the level data; the end point after set-up
    eng::Handle<eng::MeshRenderer> meshFilter;
    eng::Handle<ColliderHandler> standingTrigger;
    eng::Handle<eng::ParticleSystem> teleportFX;

    float currentSpeed = 0;
    eng::Vec3 startPoint{0};
    bool returning = false;
    std::vector<eng::Handle<eng::GameObject>> playerPartsTriggeredByStandingTrigger;
    bool playerIsOnPlatform = false;
    eng::Vec3 previousPosition{0};
    bool activated = false;
    bool tryingToTeleport = false;

    virtual void Setup();
    void SetupColliders();
    void Move();
    void OnFinishedMoving();
    void TryToTeleport();
    bool TeleportLocationIsFree() const;
    void TeleportBackToSpawn();
    void TogglePlayerIsOnPlatform(bool on);
    void UpdatePlayerPosition(const eng::Vec3& displacement);
    void OnActivationTriggerEnter(eng::Collider& other);
    void OnStandingTriggerEnter(eng::Collider& other);
    void OnStandingTriggerExit(eng::Collider& other);

    void Start() override;
    void LateUpdate() override;

    static void Reflect(eng::TypeBuilder<MovingPlatform>& t);

protected:
    static bool OnPlayerLayer(const eng::Collider& c);

private:
    mutable std::vector<eng::Collider*> overlaps;  // the free-space test's, kept between frames
};
