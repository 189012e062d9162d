#include "game/world/WorldTypes.h"

#include "game/scoring/FinalTarget.h"
#include "game/scoring/FinalTargetGroup.h"
#include "game/scoring/FinalTargetSpark.h"
#include "game/scoring/FinalTargetTextUpdater.h"
#include "game/world/CameraChangeFocusTrigger.h"
#include "game/world/CameraPivotFollower.h"
#include "game/world/QX_CameraSystem.h"
#include "game/world/TutorialPlatform.h"
#include "game/world/WinTrigger.h"

namespace game {

void RegisterWorldTypes() {
    eng::RegisterType<CameraFocusData>();
    eng::RegisterType<CameraChangeFocusSettings>();
    eng::RegisterType<QX_CameraSystem>();
    eng::RegisterType<CameraChangeFocusTrigger>();
    eng::RegisterType<CameraPivotFollower>();
    eng::RegisterType<WinTrigger>();
    eng::RegisterType<TutorialPlatform>();
    eng::RegisterType<FinalTarget>();
    eng::RegisterType<FinalTargetGroup>();
    eng::RegisterType<FinalTargetSpark>();
    eng::RegisterType<FinalTargetTextUpdater>();
}

}  // namespace game
