/*
 * Runs the hops as one coroutine that moves the object a little each frame along half a sine wave.
 */
#include "app/somersault/demo/DemoBouncer.h"

#include <cmath>

namespace somersault::demo {

void DemoBouncer::Start() { StartRoutine(Bounce()); }

eng::Routine DemoBouncer::Bounce() {
    eng::Engine& engine = *eng::Engine::Current();
    const eng::Vec3 ground = transform().GetLocalPosition();
    constexpr float kPi = 3.14159265f;
    // A period of zero or less ends the routine before it can divide by it.
    while (period > 0) {
        const float height = engine.random.Range(minHeight, maxHeight);
        ++bounces;
        engine.trace.Emit("demo_bounce", {{"height", height}});
        for (double t = 0; t < period; t += engine.time.deltaTime) {
            // With a period of 0.8, t = 0.4 gives phase 0.5, the top of the arc.
            const float phase = static_cast<float>(t / period);
            transform().SetLocalPosition(ground + eng::Vec3(0, height * std::sin(kPi * phase), 0));
            co_await eng::NextFrame();
        }
        // The last sample falls short of phase 1, so the landing is set exactly.
        transform().SetLocalPosition(ground);
    }
}

}  // namespace somersault::demo
