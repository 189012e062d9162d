// The race of a race scene, a scene singleton: the player's first press starts a 3 s
// countdown (scaled clock), then both ragdolls may move; the first lane's finish trigger to
// fire decides the winner. While the race runs the camera's follow offset slides along z
// toward the gap between the player and the racer, so both stay in view.
#pragma once
#include "engine/core/Engine.h"
#include "game/core/SingletonMB.h"

class RaceController : public SingletonMB<RaceController> {
    ENG_COMPONENT(RaceController, SingletonMB<RaceController>)
public:
    static constexpr double kCountdownSeconds = 3;
    static constexpr float kCameraGapLimit = 3;

    bool RaceStarted = false;
    bool IsWon = false;
    bool PlayerWon = false;
    bool CountingDown = false;
    float oldZPos = 0;

    // The player's first valid press: hold input, show the countdown, start in 3 s.
    void CountDownStart();
    void PlayerStarted();
    // One frame of the camera's race view: the offset's z moves toward clamp(d, -3, 3) by
    // clamp(2 dt, 0, 1) of what is left; d = player z - racer z.
    static float CameraOffsetZ(float current, float playerZ, float racerZ, float dt);

    void Start() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<RaceController>& t) {
        t.Field("RaceStarted", &RaceController::RaceStarted)
            .Field("IsWon", &RaceController::IsWon)
            .Field("PlayerWon", &RaceController::PlayerWon)
            .Field("CountingDown", &RaceController::CountingDown)
            .Method("CountDownStart", &RaceController::CountDownStart)
            .Method("PlayerStarted", &RaceController::PlayerStarted);
    }
};
