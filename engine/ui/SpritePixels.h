// A sprite's pixels read on the CPU, for pictures whose colours mean something (a hue wheel
// picked by position). Rows run bottom to top, as texture coordinates do, so row 0 is the
// picture's bottom line and At(x, y) matches a point measured from the rectangle's bottom left.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // bottom row first, 4 bytes a pixel

    bool Empty() const { return width <= 0 || height <= 0; }
    // The colour of pixel (x, y), clamped into the picture; transparent black when empty.
    Color At(int x, int y) const;

    // Reads a PNG file (any PNG colour type) by its full path; false with a message naming it.
    static bool Load(const std::string& path, SpritePixels& out, std::string* error = nullptr);
};

}  // namespace eng
