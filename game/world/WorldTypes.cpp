/*
 * Makes the camera, scoring, star and level-device components known to the engine's type registry
 * in one call, and gives the win screen its source for the star count. That count travels through
 * a callback stored in a static of the win screen, which reads the current star manager through
 * the manager's own static handle. A new component of this kind needs its include and its own
 * registration line here.
 */
#include "game/world/WorldTypes.h"

#include "game/scoring/FinalTarget.h"
#include "game/scoring/FinalTargetGroup.h"
#include "game/scoring/FinalTargetSpark.h"
#include "game/scoring/FinalTargetTextUpdater.h"
#include "game/scoring/CoinTriggerCreator.h"
#include "game/scoring/CoinTriggerObject.h"
#include "game/scoring/TreasureChest.h"
#include "game/world/BreakableObject.h"
#include "game/world/CameraChangeFocusTrigger.h"
#include "game/world/CameraPivotFollower.h"
#include "game/world/Decorations.h"
#include "game/world/MovingPlatform.h"
#include "game/world/Portal.h"
#include "game/world/PortalsABTestAssets.h"
#include "game/world/QX_CameraSystem.h"
#include "game/ui/LevelWinUI.h"
#include "game/world/StarCollection.h"
#include "game/world/TorqueTrigger.h"
#include "game/world/WinTrigger.h"

namespace game {

void RegisterWorldTypes() {
    eng::RegisterType<CameraFocusData>();
    eng::RegisterType<CameraChangeFocusSettings>();
    eng::RegisterType<QX_CameraSystem>();
    eng::RegisterType<CameraChangeFocusTrigger>();
    eng::RegisterType<CameraPivotFollower>();
    eng::RegisterType<WinTrigger>();
    eng::RegisterType<FinalTarget>();
    eng::RegisterType<FinalTargetGroup>();
    eng::RegisterType<FinalTargetSpark>();
    eng::RegisterType<FinalTargetTextUpdater>();
    eng::RegisterType<MovingPlatform>();
    eng::RegisterType<Portal>();
    eng::RegisterType<PortalsABTestAssets>();
    eng::RegisterType<BreakableObject>();
    eng::RegisterType<TorqueTrigger>();
    eng::RegisterType<StarCollectionManager>();
    // The win screen reads the stars through this from the start, also before a star panel wakes.
    LevelWinUI::starsCollectedSource = [] {
        // The manager is looked up on each call instead of being captured, so the callback can be
        // set before one exists. While the handle yields none, the count is 0.
        StarCollectionManager* m = StarCollectionManager::instance.Get();
        return m ? m->starsCollected : 0;
    };
    eng::RegisterType<StarTrigger>();
    eng::RegisterType<WheelRotation>();
    eng::RegisterType<FogPlaneSwitcher>();
    eng::RegisterType<CoinTriggerObject>();
    eng::RegisterType<CoinTriggerCreator>();
    eng::RegisterType<TreasureChest>();
}

}  // namespace game
