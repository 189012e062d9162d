// Carries the camera's orbit rig along with the player's body: the rig keeps its own rotation
// (so the orbit stays level however the body lands) and only copies the body's position after
// every frame. Its child animator turns the pivot around the player in the "Rotate" state.
#pragma once
#include "engine/core/Engine.h"

class CameraPivotFollower : public eng::Component {
    ENG_COMPONENT(CameraPivotFollower, eng::Component)
public:
    eng::Handle<eng::GameObject> target;  // none: the flip controller's main body

    void LateUpdate() override;

    static void Reflect(eng::TypeBuilder<CameraPivotFollower>& t) { t.Field("target", &CameraPivotFollower::target); }
};
