// Registers the player's component and record types with reflection. Call once before scenes
// that hold a ragdoll load.
#pragma once

namespace game {
void RegisterPlayerTypes();
}
