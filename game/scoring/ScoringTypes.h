// Registers the flip scoring and coin components with reflection. Call once before level
// scenes load.
#pragma once

namespace game {
void RegisterScoringTypes();
}
