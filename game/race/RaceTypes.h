// Registers the race's types with reflection and installs the race into the flip controller's
// and combo handler's hooks. Call once before level scenes load.
#pragma once

namespace game {
void RegisterRaceTypes();
}
