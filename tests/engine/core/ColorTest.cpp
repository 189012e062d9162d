// A colour from hue, saturation and value: the hue wraps round the circle, and one that is not a
// number (a bad saved value, an overflowed sum) gives the colour at hue 0 instead of an undefined
// sector.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Math.h"

namespace {

void ExpectSame(const eng::Color& x, const eng::Color& y, const char* what) {
    EXPECT_NEAR(x.r, y.r, 1e-5f) << what;
    EXPECT_NEAR(x.g, y.g, 1e-5f) << what;
    EXPECT_NEAR(x.b, y.b, 1e-5f) << what;
    EXPECT_EQ(x.a, y.a) << what;
}

}  // namespace

TEST(Color, AHueWrapsRoundTheCircleAndOneThatIsNoNumberIsRed) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float hue, same;
    } cases[] = {
        {"past a whole turn", 1.25f, 0.25f},
        {"below zero", -0.75f, 0.25f},
        {"not a number", std::nanf(""), 0},
        {"infinite", inf, 0},
        {"minus infinite", -inf, 0},
    };
    for (const Case& c : cases) ExpectSame(eng::Color::FromHSV(c.hue, 0.8f, 0.9f, 0.5f), eng::Color::FromHSV(c.same, 0.8f, 0.9f, 0.5f), c.what);
    ExpectSame(eng::Color::FromHSV(0, 1, 1, 1), {1, 0, 0, 1}, "hue 0 is red");
}
