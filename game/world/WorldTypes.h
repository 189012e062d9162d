// Registers the camera and level-device types, and the final target types they drive, with
// reflection. Call once before level scenes load.
#pragma once

namespace game {
void RegisterWorldTypes();
}
