// The few things the end of a level takes from the level play manager and the coin module,
// in one place: its shared sound cues, the coin total, the coin counter's place in the world
// and whether the level plays a final flip. Without a level play manager in the scene (unit
// scenes, tools) sounds are skipped, the counter is taken to sit at the top of the screen and
// any final target group counts.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "game/core/CoinAmount.h"

struct LevelEndHooks {
    // Plays the level play manager's cue of that field name ("spawnFinalTargetCoinsSound",
    // "collectCoinSound", "victorySound", "clickSound") as a plain sound.
    static void PlaySound(const std::string& cue, float volume = 1, float pitch = 1);
    static void AddCoins(const CoinAmount& amount);
    // Where flying coins end: 5 units in front of the main camera under the coin counter.
    static eng::Vec3 CoinCounterWorldPoint(const eng::Vec3& fallback);
    static bool HasFinalTarget();
};
