/*
 * Reads the saved counter at scene start, switches on one set and stores the counter plus one for
 * the next start.
 */
#include "game/race/RaceObstacleController.h"

#include "engine/core/GameObject.h"

int RaceObstacleController::RaceIndex() const { return gameObject->GetWorld().GetEngine().prefs.GetInt(kIndexKey, 0); }

void RaceObstacleController::SetRaceIndex(int index) { gameObject->GetWorld().GetEngine().prefs.SetInt(kIndexKey, index); }

void RaceObstacleController::Start() {
    const int index = RaceIndex();
    if (!ObstacleGroups.empty()) {
        // A saved index gone negative (edited or overflowed) still picks a set.
        const int n = static_cast<int>(ObstacleGroups.size());
        // With 3 sets, index 5 gives 2; index -1 gives -1 % 3 = -1 and then 2, so the subscript
        // stays in range.
        activeGroup = ((index % n) + n) % n;
        if (eng::GameObject* go = ObstacleGroups[static_cast<size_t>(activeGroup)].Get()) go->SetActive(true);
    }
    SetRaceIndex(index + 1);
    gameObject->GetWorld().GetEngine().trace.Emit("race_obstacles", {{"set", activeGroup}, {"raceIndex", index}});
}
