// DemoBouncer: hops its object up and down from where it starts, one arc per `period` seconds.
// Each hop takes a seeded random height between minHeight and maxHeight and announces it in the
// trace as "demo_bounce" with its "height", so a headless run of the demo can be checked.
#pragma once
#include "engine/core/Engine.h"

namespace somersault::demo {

class DemoBouncer : public eng::Component {
    ENG_COMPONENT(DemoBouncer, eng::Component)
public:
    float minHeight = 0.5f;
    float maxHeight = 1.5f;
    float period = 0.8f;  // seconds per hop
    int bounces = 0;      // hops started so far

    void Start() override;

    static void Reflect(eng::TypeBuilder<DemoBouncer>& t) {
        t.Field("minHeight", &DemoBouncer::minHeight).Field("maxHeight", &DemoBouncer::maxHeight).Field("period", &DemoBouncer::period);
    }

private:
    eng::Routine Bounce();
};

}  // namespace somersault::demo
