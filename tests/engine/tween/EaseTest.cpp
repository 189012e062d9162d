/*
 * Checks the easing curves against a table of expected progress values, first by calling the curve
 * function directly and then through a running tween. Both tests walk the same table, so a new
 * curve needs one row to be covered in both places. The direct test isolates errors in the
 * formulas, while the tween test also covers the mapping from elapsed time to progress and from
 * progress to the value range.
 */
#include <array>

#include "TweenFixture.h"

namespace tweentest {
namespace {

struct EaseCase {
    Ease ease;
    std::array<float, 5> at;  // progress at t = 0, 0.25, 0.5, 0.75, 1
};

// Closed forms evaluated independently of the engine (Back overshoot 1.70158, in-out 1.70158 * 1.525).
const EaseCase kCases[] = {
    {Ease::Linear, {0.000000f, 0.250000f, 0.500000f, 0.750000f, 1.000000f}},
    {Ease::InQuad, {0.000000f, 0.062500f, 0.250000f, 0.562500f, 1.000000f}},
    {Ease::OutQuad, {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
    {Ease::InOutQuad, {0.000000f, 0.125000f, 0.500000f, 0.875000f, 1.000000f}},
    {Ease::InCubic, {0.000000f, 0.015625f, 0.125000f, 0.421875f, 1.000000f}},
    {Ease::OutCubic, {0.000000f, 0.578125f, 0.875000f, 0.984375f, 1.000000f}},
    {Ease::InOutCubic, {0.000000f, 0.062500f, 0.500000f, 0.937500f, 1.000000f}},
    {Ease::InBack, {0.000000f, -0.064137f, -0.087698f, 0.182590f, 1.000000f}},
    {Ease::OutBack, {0.000000f, 0.817410f, 1.087697f, 1.064137f, 1.000000f}},
    {Ease::InOutBack, {0.000000f, -0.099682f, 0.500000f, 1.099682f, 1.000000f}},
    {Ease::InBounce, {0.000000f, 0.027344f, 0.234375f, 0.527344f, 1.000000f}},
    {Ease::OutBounce, {0.000000f, 0.472656f, 0.765625f, 0.972656f, 1.000000f}},
    {Ease::InOutBounce, {0.000000f, 0.117188f, 0.500000f, 0.882812f, 1.000000f}},
    {Ease::Unset, {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},  // the default is OutQuad
};

// A linear search that runs only to label failures. The pointer refers to a string inside the name
// table and is valid only as long as that table keeps it; a value without a name gives "?".
const char* Name(Ease e) {
    for (auto& [n, v] : EnumNames<Ease>::Get())
        if (v == static_cast<int>(e)) return n.c_str();
    return "?";
}

TEST(EaseCurves, MatchTheClosedFormsAtQuarterPoints) {
    for (const EaseCase& c : kCases)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(EaseValue(c.ease, 0.25f * static_cast<float>(i)), c.at[static_cast<size_t>(i)], 1e-5f)
                << Name(c.ease) << " at t = " << 0.25 * i;
}

class EasedTweens : public TweenFixture {};

// The same table through a running value tween from 10 to 30 over 2 s: the curve is applied to
// elapsed time over duration and scaled to the value range.
TEST_F(EasedTweens, ValueTweensFollowTheirEasingOverTime) {
    for (const EaseCase& c : kCases) {
        float value = 10;
        Tween t = Tweens::ToFloat([&] { return value; }, [&](float v) { value = v; }, 30, 2);
        // The Unset row skips SetEase altogether, so it tests the default that a tween gets when
        // nobody chooses an easing.
        if (c.ease != Ease::Unset) t.SetEase(c.ease);
        for (int i = 1; i <= 4; ++i) {
            // Four half-second steps cover the 2 s, and step i lands on t = i / 4, the column
            // at[i]. Back curves leave the range: InBack after 0.5 s gives 10 + 20 * -0.064137,
            // about 8.72, so values must not be clamped to 10..30.
            Step(0.5);
            EXPECT_NEAR(value, 10 + 20 * c.at[static_cast<size_t>(i)], 1e-4f) << Name(c.ease) << " after " << 0.5 * i << " s";
        }
        EXPECT_FALSE(t.IsActive()) << Name(c.ease) << " ends at its duration";
    }
}

}  // namespace
}  // namespace tweentest
