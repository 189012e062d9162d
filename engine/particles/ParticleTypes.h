// Registers the particle module's component types with reflection.
#pragma once

namespace eng {
void RegisterParticleTypes();
}
