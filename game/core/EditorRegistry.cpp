#include "game/core/EditorRegistry.h"

#include "game/core/GameStatics.h"

EditorLevelRegistry& EditorLevelRegistry::Get() { return GameStatics::Get<EditorLevelRegistry>(); }
