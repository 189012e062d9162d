// A prize the game can hand out: its picture, an amount range, and the skin or trick record it
// unlocks (none for coins).
#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "game/shop/SkinSettings.h"
#include "game/shop/TrickSettings.h"

struct PrizeDefinition {
    std::string Icon;
    int32_t MinValue = 0;
    int32_t MaxValue = 0;
    std::variant<std::monostate, SkinRef, TrickRef> UnlockObject;
    std::string Title = "Coins!";

    bool HasUnlockObject() const { return !std::holds_alternative<std::monostate>(UnlockObject); }
};
