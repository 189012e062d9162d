// Installs every engine system and registers every component type the game uses, so that the
// executable, the tests of whole runs and the benchmarks build the same engine.
#pragma once
#include "engine/core/Engine.h"

namespace somersault {

struct RunSettings;

void RegisterAllTypes();
void InstallSystems(eng::Engine& engine);

}  // namespace somersault
