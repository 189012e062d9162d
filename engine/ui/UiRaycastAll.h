// Every UI object under a screen point, topmost first: the hit-test the event system does, but
// without stopping at the first object that takes the touch. Used where a press must learn
// whether any of several stacked things lies under it (a colour swatch below its delete mark).
#pragma once
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

class UiSystem;

// Clears out, then fills it with the objects taking touches at the screen point, topmost first.
void RaycastAll(UiSystem& ui, Vec2 screen, std::vector<GameObject*>& out);

}  // namespace eng
