// The player's saved gender choice (0 none, 1 male, 2 female).
#pragma once
#include "engine/core/Serialize.h"

enum class Genders { None = 0, Male = 1, Female = 2 };
ENG_ENUM(Genders, {{"None", 0}, {"Male", 1}, {"Female", 2}})
