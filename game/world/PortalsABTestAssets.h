// Portal scenery that depends on the player's A/B cohort: in the "portals" cohort an object
// marked `show` is switched on and one not marked is switched off; for everyone else an
// object marked `show` is switched off and the others are left as the level placed them.
#pragma once
#include "engine/core/Engine.h"

class PortalsABTestAssets : public eng::Component {
    ENG_COMPONENT(PortalsABTestAssets, eng::Component)
public:
    bool show = true;

    void Awake() override;

    static void Reflect(eng::TypeBuilder<PortalsABTestAssets>& t) { t.Field("show", &PortalsABTestAssets::show); }
};
