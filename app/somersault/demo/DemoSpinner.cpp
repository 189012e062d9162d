/*
 * Scales the per-second turn by the frame's delta time, so speed doesn't depend on frame rate.
 */
#include "app/somersault/demo/DemoSpinner.h"

namespace somersault::demo {

void DemoSpinner::Update() {
    const float dt = static_cast<float>(eng::Engine::Current()->time.DeltaTime());
    transform().Rotate(degreesPerSecond * dt);
}

}  // namespace somersault::demo
