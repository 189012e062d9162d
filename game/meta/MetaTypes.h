// Registers the meta progression's components and records with reflection, and starts the
// class-wide meta store for an engine. Call RegisterMetaTypes once before scenes load, and
// InstallMetaServices right after creating an engine.
#pragma once

namespace eng {
class Engine;
}

namespace game {
void RegisterMetaTypes();
void InstallMetaServices(eng::Engine& engine);
}
