/*
 * Registers one component type, ParticleSystem, through the reflection template RegisterType.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/particles/ParticleSystem.h"

namespace eng {
void RegisterParticleTypes() { RegisterType<ParticleSystem>(); }
}  // namespace eng
