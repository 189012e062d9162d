// Registers the finish line and finish trigger types with reflection. Call once before level
// scenes load.
#pragma once

namespace game {
void RegisterRaceTypes();
}
