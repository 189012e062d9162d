// The hooks the flip controller, the combo handler and the finish call, checked on the engine
// the runner builds: each one the shipped game has a subsystem for must be installed; one
// may stay unset only while the component that would install it is not registered at all.
// Not listed: FlipComboHandler::controllerSource and CoinValueGenerator::levelCounterSource,
// which tests and tools set to stand in for the live controller and level flow that the
// shipped game reads directly.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameTestKit.h"
#include "engine/core/Reflection.h"
#include "game/core/LevelManager.h"
#include "game/core/QX_GAMELinks.h"
#include "game/player/PlayerLinks.h"
#include "game/scoring/CueSound.h"
#include "game/scoring/FlipComboHandler.h"
#include "game/ui/LevelWinUI.h"

namespace {

template <class F>
bool Set(const std::function<F>& f) {
    return static_cast<bool>(f);
}

struct Hook {
    const char* name;
    bool installed;
    // Empty: the shipped game needs it. Otherwise the component whose subsystem installs it;
    // while that type is not registered the hook is skipped as "not built yet".
    const char* ownerType;
};

TEST(Hooks, EveryHookTheShippedGameCallsIsInstalled) {
    eng::Log::SetQuiet(true);
    kit::TempDir data;
    auto engine = kit::MakeEngine(data.Str());

    const Hook hooks[] = {
        {"PlayerHooks::lightImpact", Set(PlayerHooks::lightImpact), ""},
        {"PlayerHooks::mediumImpact", Set(PlayerHooks::mediumImpact), ""},
        {"PlayerHooks::playSound", Set(PlayerHooks::playSound), ""},
        {"PlayerHooks::playCue", Set(PlayerHooks::playCue), ""},
        {"PlayerHooks::setLevelInfoVisible", Set(PlayerHooks::setLevelInfoVisible), ""},
        {"LevelManager::clearReachedEnd", Set(LevelManager::clearReachedEnd), ""},
        {"LevelManager::zeroEarnedCoins", Set(LevelManager::zeroEarnedCoins), ""},
        {"CueSound::play", Set(CueSound::play), ""},
        {"PlayerHooks::showDefaultMenu", Set(PlayerHooks::showDefaultMenu), "MenuSwitcher"},
        {"PlayerHooks::hideAllMenuButtons", Set(PlayerHooks::hideAllMenuButtons), "MenuSwitcher"},
        {"PlayerHooks::hideUpgradeCanvas", Set(PlayerHooks::hideUpgradeCanvas), "IncrementalManager"},
        {"LevelPlayHooks::incrementalLevelLoaded", Set(LevelPlayHooks::incrementalLevelLoaded), "IncrementalManager"},
        {"LevelWinUI::extraCoinsLevelSource", Set(LevelWinUI::extraCoinsLevelSource), "IncrementalManager"},
        {"LevelWinUI::starsCollectedSource", Set(LevelWinUI::starsCollectedSource), "StarCollectionManager"},
        {"PlayerHooks::openChestRoom", Set(PlayerHooks::openChestRoom), "ChestRoomKeysManager"},
        {"PlayerHooks::raceExists", Set(PlayerHooks::raceExists), "RaceController"},
        {"PlayerHooks::raceCountingDown", Set(PlayerHooks::raceCountingDown), "RaceController"},
        {"PlayerHooks::raceStarted", Set(PlayerHooks::raceStarted), "RaceController"},
        {"PlayerHooks::startRaceCountdown", Set(PlayerHooks::startRaceCountdown), "RaceController"},
        {"PlayerHooks::racePlayerWon", Set(PlayerHooks::racePlayerWon), "RaceController"},
        {"FlipComboHandler::aiFeetTouchedGround", Set(FlipComboHandler::aiFeetTouchedGround), "AIController"},
        {"FlipComboHandler::aiBodyTouchedGround", Set(FlipComboHandler::aiBodyTouchedGround), "AIController"},
    };
    std::string notBuilt;
    for (const Hook& h : hooks) {
        if (h.installed) continue;
        const bool ownerBuilt = *h.ownerType && eng::TypeRegistry::Get().Find(h.ownerType) != nullptr;
        EXPECT_TRUE(*h.ownerType && !ownerBuilt) << h.name << " is not installed"
                                                 << (ownerBuilt ? std::string(" although ") + h.ownerType + " is part of the game" : "");
        if (*h.ownerType && !ownerBuilt) notBuilt += std::string(" ") + h.name + " (" + h.ownerType + ")";
    }
    if (!notBuilt.empty()) std::printf("not built yet:%s\n", notBuilt.c_str());
}

}  // namespace
