#include "game/shop/CataloguePrices.h"

#include <cmath>
#include <cstdint>
#include <limits>

double NonAndroidCataloguePrice(int place) {
    float d = static_cast<float>(place - 1);
    float raw = d * d * d * 500.0f + 250.0f;
    // Truncation toward zero; a catalogue long enough to leave the 32-bit range is held at its
    // edge instead of wrapping.
    int64_t v;
    if (!(raw < static_cast<float>(std::numeric_limits<int32_t>::max()))) v = std::numeric_limits<int32_t>::max();
    else if (!(raw > static_cast<float>(std::numeric_limits<int32_t>::min()))) v = std::numeric_limits<int32_t>::min();
    else v = static_cast<int64_t>(std::trunc(raw));
    auto floorTo = [](int64_t x, int64_t step) { return (x / step) * step; };  // v > 0 whenever it is rounded
    if (v > 10000) v = floorTo(v, 10000);
    else if (v > 1000) v = floorTo(v, 1000);
    else if (v > 500) v = floorTo(v, 500);
    return static_cast<double>(v) * 2.5;
}
