// Registers the demo scene's components (DemoSpinner, DemoBouncer) with reflection; call it
// before loading scenes/Demo.json.
#pragma once

namespace somersault::demo {
void RegisterDemoTypes();
}
