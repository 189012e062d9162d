// Registers the end-of-level screens (win screen, needle button, lose window, flashes) with
// reflection and wires level flow's "zero the earned coins" step. Call once before level
// scenes load.
#pragma once

namespace game {
void RegisterUiGameTypes();
}
