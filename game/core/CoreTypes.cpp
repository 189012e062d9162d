/*
 * Start-up wiring in two parts: one creates the state and services of a given engine, the other
 * makes the component types known to reflection and gives the skin catalogue two callbacks into
 * the player's store.
 */
#include "game/core/CoreTypes.h"

#include "game/core/GameStatics.h"

#include "game/core/DataManager.h"
#include "game/core/GoToLevel.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelProgressUI.h"
#include "game/core/MainMenu.h"
#include "game/core/Movers.h"
#include "game/core/NotificationsManager.h"
#include "game/core/QX_GAME.h"
#include "game/core/Utils.h"
#include "game/publisher/Halyard.h"

namespace game {
void InstallCoreServices(eng::Engine& engine) {
    GameStatics::Of(engine);
    Halyard::Install(engine);
}

void RegisterCoreTypes() {
    eng::RegisterType<NotificationsManager>();
    eng::RegisterType<Utils>();
    eng::RegisterType<FollowObject>();
    eng::RegisterType<AutoRotate>();
    eng::RegisterType<Rotator>();
    eng::RegisterType<LoadingRotator>();
    eng::RegisterType<LevelManager>();
    eng::RegisterType<MainMenu>();
    eng::RegisterType<LevelProgressUI>();
    eng::RegisterType<GoToLevel>();
    eng::RegisterType<DataManager>();
    eng::RegisterType<FinalTargetGroupBase>();
    eng::RegisterType<LevelWinUIBase>();
    eng::RegisterType<ShopWindowBase>();
    eng::RegisterType<RaceFinishWindowBase>();
    eng::RegisterType<QX_GAME>();
    // The store is looked up on each call because no scene has created it yet at registration;
    // until one does, the index reads as 0.
    SkinSettings::currentRVSkinIndexSource = [] {
        DataManager* d = DataManager::instance();
        return d ? d->currentRVSkinIndex : 0;
    };
    // Looked up late for the same reason, giving Genders::None while there is no store.
    SkinSettings::genderSource = [] {
        DataManager* d = DataManager::instance();
        return d ? d->gender : Genders::None;
    };
}
}  // namespace game
