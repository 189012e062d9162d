// The one clock of real-world time the game reads (time away from the game, login marks):
// seconds since the Unix epoch. It reads the system clock unless a start was set (the headless
// runner's --now); from then on it is that start plus the engine's unscaled seconds since, so a
// run with a fixed start is a pure function of its inputs.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Time.h"

namespace eng {

class WallClock {
public:
    explicit WallClock(const Time& time) : time(time) {}

    int64_t NowEpochSeconds() const;
    // Fixes the clock at `epochSeconds` now; it then advances with unscaled time.
    void SetStart(int64_t epochSeconds);
    bool IsFixed() const { return start.has_value(); }

private:
    const Time& time;
    std::optional<int64_t> start;
    double startUnscaled = 0;
};

}  // namespace eng
