// DemoSpinner: keeps its object turning at a steady rate, so the demo scene shows lit faces
// moving under the sun.
#pragma once
#include "engine/core/Engine.h"

namespace somersault::demo {

class DemoSpinner : public eng::Component {
    ENG_COMPONENT(DemoSpinner, eng::Component)
public:
    eng::Vec3 degreesPerSecond{0, 45, 0};  // Euler rates about the object's own axes

    void Update() override;

    static void Reflect(eng::TypeBuilder<DemoSpinner>& t) { t.Field("degreesPerSecond", &DemoSpinner::degreesPerSecond); }
};

}  // namespace somersault::demo
