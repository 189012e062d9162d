// The landing marker: a flat sprite kept on the floor under the player, green while the body
// would land upright, red otherwise, and pulsing yellow and larger for a moment after
// GiveImpulse().
#pragma once
#include "engine/core/Engine.h"
#include "game/player/FootLanderDetector.h"
#include "game/player/RZ_Helper.h"

class LandPointHelper : public eng::Component {
    ENG_COMPONENT(LandPointHelper, eng::Component)
public:
    eng::Handle<RZ_Helper> helper;
    bool bActive = true;
    eng::Handle<eng::GameObject> sprite;  // carries a MeshRenderer
    eng::Vec3 pointHelper{0};
    eng::Handle<eng::GameObject> playerLeg, playerRootSpine;
    float rayDistance = 50;
    bool bHitFloor = false;
    int mask = 0;
    eng::Handle<FootLanderDetector> leg;
    float angle = 0;
    eng::Vec3 spriteDefSize{1, 1, 1};
    float v = 0;
    float impulseSpeed = 2;

    static constexpr eng::Color kGreen{0.2f, 0.85f, 0.3f, 1};
    static constexpr eng::Color kRed{0.9f, 0.15f, 0.15f, 1};
    static constexpr eng::Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};

    void GiveImpulse() { v = 1; }
    void DisableHelper();

    void Awake() override;
    void FixedUpdate() override;

    static void Reflect(eng::TypeBuilder<LandPointHelper>& t) {
        t.Field("helper", &LandPointHelper::helper)
            .Field("bActive", &LandPointHelper::bActive)
            .Field("sprite", &LandPointHelper::sprite)
            .Field("playerLeg", &LandPointHelper::playerLeg)
            .Field("playerRootSpine", &LandPointHelper::playerRootSpine)
            .Field("rayDistance", &LandPointHelper::rayDistance)
            .Field("mask", &LandPointHelper::mask)
            .Field("leg", &LandPointHelper::leg)
            .Field("impulseSpeed", &LandPointHelper::impulseSpeed)
            .Method("GiveImpulse", &LandPointHelper::GiveImpulse)
            .Method("DisableHelper", &LandPointHelper::DisableHelper);
    }

private:
    eng::Color baseColor = kRed;
};
