// Registers the animation module's component types with reflection.
#pragma once

namespace eng {
void RegisterAnimTypes();
}
