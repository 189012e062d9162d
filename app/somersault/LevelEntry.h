// How `--scene NAME` starts a scene the way a player reaches it. When the boot scene holds level
// flow, the run starts from the boot scene, so the publisher substitute, the player data and
// level flow are set up first, and the boot loader then opens the named scene instead of the
// saved level (a level of the list becomes the current level, so the flow goes on from it).
// Without level flow in the boot scene (a test's asset folder) the scene loads on its own.
#pragma once
#include <string>

#include "engine/core/Engine.h"

namespace somersault {

// The scene to load first for `named`: the boot scene, with the boot loader told to open
// `named`, when the boot scene holds level flow; otherwise `named` itself.
const eng::SceneInfo* FirstSceneFor(eng::Engine& engine, const eng::SceneInfo& named);

}  // namespace somersault
