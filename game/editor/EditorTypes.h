// Registers the developer editor's components and records with the reflection registry.
#pragma once

namespace game {
void RegisterEditorTypes();
}
