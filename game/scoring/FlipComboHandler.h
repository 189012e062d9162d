// Flip counting and combos on a ragdoll. Every frame it watches the torso's signed tilt: a flip
// is the body seen in both windows beyond ±90° (up to ±135°) without passing back through the
// upright half between them, counted once per revolution in either direction. A foot landing
// after a flip, in a held pose other than a long push, with no other ground contact in the last
// 0.8 s, is a clean landing: the combo rises by one, its message shows, its score is added, a
// level-scaled flip coin pops out and is paid, and the foot flames grow. Anything else that
// touches the ground breaks the combo. On a racer's ragdoll (isAI) it only forwards landings
// and body contacts to the racer's controller.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/player/FootLanderDetector.h"
#include "game/player/PawnState.h"
#include "game/player/PlayerLinks.h"
#include "game/scoring/ComboMessage.h"
#include "game/scoring/FootFlame.h"

class FlipComboHandler : public FlipComboHandlerBase {
    ENG_COMPONENT(FlipComboHandler, FlipComboHandlerBase)
public:
    // What the handler reads from the player's flip controller.
    struct ControllerView {
        float angle = 0;  // degrees, 0 upright, ±180 upside down
        PawnState state = PawnState::def;
        bool reachedEnd = false;
        bool finalFlip = false;
        eng::GameObject* bodyMain = nullptr;
    };
    // Replaces the live QX_Controller (tests, tools); false: no controller.
    static inline std::function<bool(ControllerView&)> controllerSource;
    // The racer's controller, installed by the race (absent: a racer's contacts go nowhere).
    static inline std::function<void()> aiFeetTouchedGround;
    static inline std::function<void()> aiBodyTouchedGround;

    // Settings.
    int doubleFlipsActivateFlipsAmount = 5;
    eng::Handle<eng::GameObject> comboMessagesParent, doubleComboMessagesParent;
    eng::Handle<FootLanderDetector> footLanderDetector;
    std::string landCorrectlyEffectPrefab;
    eng::Handle<FootFlame> leftFootFlame, rightFootFlame;
    std::vector<std::string> comboMessagePrefabsList;  // entry k for step k + 1; the last for every higher step
    std::string doubleFlipComboMessagePrefab;
    std::vector<std::string> landSoundsList;
    std::string flipSound;
    std::string flipCoinUIPrefab;
    bool isAI = false;

    // State.
    eng::Handle<ComboMessage> currentComboMessage;
    std::vector<eng::Handle<FootFlame>> footFlamesList;
    float feetJustTouchedGroundTimeOffset = 0.5f;
    float bodyIsOffTheGroundTimeOffset = 0.8f;
    float isPushingTimeOffset = 0.1f;
    float flipTriggerOffset = 45;
    bool bodyIsTouchingGround = false;
    bool feetJustTouchedGround = false;
    bool isPushing = false;
    int flipsCount = 0;
    bool reachedFlipFirstTriggerOffset = false;
    bool reachedFlipSecondTriggerOffset = false;
    bool justFlipped = false;
    int midAirFlipsCounter = 0;
    bool finishedGoingThroughFlipThreshold = true;
    eng::Handle<eng::AudioSource> flipSoundAudioSource;

    FlipComboHandler() { doubleFlipsMuscleStrengthMultiplier = 1.5f; }

    void OnStateChangeToPush() override;
    void OnStateChangeToPull() override;
    void SetFlipsCount(int amount);
    void UpdateFootFlames();
    void ToggleJustFlipped(bool on);

    void CheckForFlip(float angle, PawnState state, eng::GameObject* bodyMain = nullptr);
    void OnFeetTouchedGround(const eng::Vec3& landPosition);
    void OnBodyTouchedGround();
    void AddFlip(const eng::Vec3& landPosition);
    void CreateCoin(const eng::Vec3& landPosition, ComboMessage& message);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetFootFlamesParticleEffect(int level) override { SetFootFlames(level); }

    static void Reflect(eng::TypeBuilder<FlipComboHandler>& t);

private:
    bool ReadController(ControllerView& out) const;
    void RefreshTimers();
    void HandlePlayerFeetTouchedGround(const eng::Vec3& landPosition);
    void OnTouchedGroundInAnyWay();
    void SetFootFlames(int level);
    bool FlipSoundSounding() const;
    double Now() const;

    double feetClearAt = 0, bodyClearAt = 0, pushAt = 0;
    bool pushPending = false;
    int landedToken = 0;
    eng::Handle<FootLanderDetector> subscribedDetector;
};
