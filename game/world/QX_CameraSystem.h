// The gameplay camera, a scene singleton on the main camera. While the level runs it follows
// the player's body every physics step from an offset (never below a height floor) and turns
// smoothly toward a look point near the body; focus triggers swap in other follow settings and
// the finish swaps in the final-flip or race-finish view. When the player reaches the level's
// reward the follow stops (state Rotate): the camera glides onto the orbit pivot on the
// player's rig, the pivot's "Rotate" animation carries it around the player, and then the win
// screen opens (after an interstitial on Android). The reward waits run on the real clock, so
// slow motion does not stretch them.
#pragma once
#include <functional>

#include "engine/core/Engine.h"
#include "game/core/SingletonMB.h"
#include "game/world/CameraChangeFocusSettings.h"

enum class CameraState { Normal = 0, Rotate = 1 };
ENG_ENUM(CameraState, {{"Normal", 0}, {"Rotate", 1}})

class QX_CameraSystem : public SingletonMB<QX_CameraSystem> {
    ENG_COMPONENT(QX_CameraSystem, SingletonMB<QX_CameraSystem>)
public:
    eng::Handle<eng::GameObject> target;  // none: the flip controller's main body
    float positionLerpSpeed = 5;
    float yClampPos = 0;
    eng::Vec3 positionOffset{0};
    float lookAtSpeed = 5;
    eng::Vec3 lookOffset{0};
    float finalYClamp = 2;
    eng::Vec3 positionOffsetJump{0}, jumpLookOffset{0};
    eng::Vec3 raceFinishOffset{0}, raceLookOffset{0};
    float afterTouchTargetGoToPositionTime = 0.2f;
    float goToRotatePositionTime = 1;
    float afterReachPositionStartRotatingTime = 0.2f;
    float afterRotatingShowWinScreenTime = 2;
    CameraState cameraState = CameraState::Normal;
    // A level's own focus records; none: the player data store's shared ones.
    eng::AssetRef<CameraChangeFocusSettings> cameraChangeFocusSettings;

    // One follow step with the current step time.
    void NormalCameraState();
    // The same step with an explicit dt (what the physics step passes).
    void FollowStep(float dt);
    eng::Vec3 GetCameraPositionDestination() const;
    eng::Quat GetCameraRotationDestination() const;  // toward the look point from where the camera is
    bool CameraReachedDestination() const;

    void FinalFlipView();
    void RaceFinishView();
    // Copies a focus record into the follow settings.
    void ApplyFocusData(const CameraFocusData& data);
    const CameraChangeFocusSettings* FocusSettings() const;

    void OnPlayerTouchedFinalTarget();
    void OnPlayerTouchedTreasureChest();
    void GoToRotatePosition(std::function<void()> onFinished);
    void StartRotating();
    void ShowVictoryScreen();
    // Sets the state and reports a change to the trace.
    void SetCameraState(CameraState state);

    // The rotation whose forward (+Z) points along dir with world up as up.
    static eng::Quat LookRotation(const eng::Vec3& dir);

    void Start() override;
    void FixedUpdate() override;

    static void Reflect(eng::TypeBuilder<QX_CameraSystem>& t);

private:
    eng::Transform* Target() const;
    void AfterRealtime(double seconds, std::function<void()> fn);
};
