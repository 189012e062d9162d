#include "game/race/RaceTypes.h"

#include "game/race/FinishTrigger.h"
#include "game/race/GoalLine.h"

namespace game {

void RegisterRaceTypes() {
    eng::RegisterType<GoalLine>();
    eng::RegisterType<FinishTrigger>();
}

}  // namespace game
