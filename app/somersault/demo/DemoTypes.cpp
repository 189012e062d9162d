/*
 * Hands each demo component to the engine's type registry; a new one needs its own line here.
 */
#include "app/somersault/demo/DemoTypes.h"

#include "app/somersault/demo/DemoBouncer.h"
#include "app/somersault/demo/DemoSpinner.h"

namespace somersault::demo {
void RegisterDemoTypes() {
    eng::RegisterType<DemoSpinner>();
    eng::RegisterType<DemoBouncer>();
}
}  // namespace somersault::demo
