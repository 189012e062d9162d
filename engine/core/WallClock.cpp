/*
 * Computes epoch seconds from the system clock or a fixed start.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cmath>

namespace eng {

int64_t WallClock::NowEpochSeconds() const {
    // Rounded down: 1.9 unscaled seconds after the start add 1.
    if (start) return *start + static_cast<int64_t>(std::floor(time.unscaledTime - startUnscaled));
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void WallClock::SetStart(int64_t epochSeconds) {
    start = epochSeconds;
    startUnscaled = time.unscaledTime;
}

}  // namespace eng
