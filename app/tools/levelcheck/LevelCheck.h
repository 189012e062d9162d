// The level check: every level of the boot scene's levels list is built and its devices are
// inspected for what a designer can get wrong in the data (a device without its relays, a
// portal without a destination, a coin pad without its spawner, a chest without its "Open"
// state, stars without a star manager...). One report per level, naming the file and field.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace levelcheck {

struct LevelReport {
    std::string file;
    std::string contents;             // "coins 12, stars 2, platforms 1, ..."
    std::vector<std::string> problems;  // "Portal 'Course/Portal1' field teleportLocation: not set"
    bool Sound() const { return problems.empty(); }
    std::string Line() const;
};

// The levels the boot scene's level flow lists, in order; an error names what is missing.
std::vector<std::string> LevelsList(eng::Engine& engine, std::string& error);
// Builds the scene of that name in the engine and inspects it.
LevelReport CheckLevel(eng::Engine& engine, const std::string& sceneName);

}  // namespace levelcheck
