// Each race scene switches on one of its obstacle sets in turn: the saved "Race_Index" picks
// the set (modulo their number) and moves on by one for every race scene that starts.
#pragma once
#include <vector>

#include "engine/core/Engine.h"

class RaceObstacleController : public eng::Component {
    ENG_COMPONENT(RaceObstacleController, eng::Component)
public:
    static constexpr const char* kIndexKey = "Race_Index";

    std::vector<eng::Handle<eng::GameObject>> ObstacleGroups;
    int activeGroup = -1;  // the set switched on (-1: none)

    int RaceIndex() const;
    void SetRaceIndex(int index);

    void Start() override;

    static void Reflect(eng::TypeBuilder<RaceObstacleController>& t) {
        t.Field("ObstacleGroups", &RaceObstacleController::ObstacleGroups);
    }
};
