// Registers the foundation components with reflection and installs the links the catalogues
// use to read player data. Call once before scenes load.
#pragma once

namespace eng {
class Engine;
}

namespace game {
void RegisterCoreTypes();
// Creates the per-engine game state and the publisher services up front, so that none is first
// created from inside an engine system's hook. Call right after creating the engine.
void InstallCoreServices(eng::Engine& engine);
}
