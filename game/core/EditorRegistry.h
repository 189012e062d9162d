// What the developer editor shares with level flow before the editor exists: the level shown
// in its level page and the event it raises when a tester picks another level. Kept per engine,
// it survives scene loads.
#pragma once
#include "engine/core/Event.h"

struct EditorLevelRegistry {
    eng::Event<int> onLevelChanged;  // the tester chose this shown level
    int currentLevel = 0;

    static EditorLevelRegistry& Get();
};
