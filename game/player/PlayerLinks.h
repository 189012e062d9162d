// What the flip controller needs from subsystems built on top of it (flip combos, the start
// booster, the race, menus, haptics, sounds). Those subsystems depend on the player, so the
// player cannot include them: the combo handler and the booster derive from the small bases
// here, and the rest are hooks their registration installs. With nothing installed a hook is
// skipped: there is no race, no menu to show, no haptic pulse.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/player/ColliderHandler.h"



// Base of the flip and combo detector.
class FlipComboHandlerBase : public eng::Component {
    ENG_COMPONENT(FlipComboHandlerBase, eng::Component)
public:
    bool doingDoubleFlips = false;
    float doubleFlipsMuscleStrengthMultiplier = 1;
    std::vector<eng::Handle<ColliderHandler>> hitFloorColliderHandlersList;

    virtual void OnStateChangeToPush() {}
    virtual void OnStateChangeToPull() {}
    virtual void SetFootFlamesParticleEffect(int /*level*/) {}

    static void Reflect(eng::TypeBuilder<FlipComboHandlerBase>& t) {
        t.Field("doingDoubleFlips", &FlipComboHandlerBase::doingDoubleFlips)
            .Field("doubleFlipsMuscleStrengthMultiplier", &FlipComboHandlerBase::doubleFlipsMuscleStrengthMultiplier)
            .Field("hitFloorColliderHandlersList", &FlipComboHandlerBase::hitFloorColliderHandlersList);
    }
};

// Base of the start booster: charged while the first press is held, multiplies the first push.
class PlayerBoosterBase : public eng::Component {
    ENG_COMPONENT(PlayerBoosterBase, eng::Component)
public:
    virtual bool CanBoost() { return false; }
    virtual void Boost() {}
    virtual float BoostAugment() { return 1; }
    virtual void StopChargeEffect() {}
    virtual void StartTrailEffect() {}
};

struct PlayerHooks {
    // The race (absent: every gate reads "no race").
    static inline std::function<bool()> raceExists;
    static inline std::function<bool()> raceCountingDown;
    static inline std::function<bool()> raceStarted;
    static inline std::function<void()> startRaceCountdown;
    static inline std::function<bool()> racePlayerWon;  // the player finished first
    // Menus and panels.
    static inline std::function<void()> showDefaultMenu;      // the default menu buttons
    static inline std::function<void()> hideAllMenuButtons;   // on the tutorial level from settings
    static inline std::function<void()> hideUpgradeCanvas;    // at the first press
    static inline std::function<void()> openChestRoom;        // developer key K
    // Score, high score, coin icon and coin background of the level play manager.
    static inline std::function<void(bool visible)> setLevelInfoVisible;
    // Feedback.
    static inline std::function<void()> lightImpact;
    static inline std::function<void()> mediumImpact;
    // Plays a clip (asset path) as a voice or sound at a source object.
    static inline std::function<void(const std::string& clip, bool voice, float volume, eng::GameObject* source)> playSound;
    // The level play manager's cues: "click", "lose", "victory".
    static inline std::function<void(const char* cue, float volume)> playCue;

    static bool RaceExists() { return raceExists && raceExists(); }
};
