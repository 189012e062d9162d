#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/player/QX_Controller.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

TEST(SteeringRate, FollowsTheQuarterTurnExample) {
    struct Case {
        const char* what;
        float theta, remaining, cap;
        bool doubleFlips, control;
        bool steers;
        float omega;
    };
    const float quarter = -kPi / 2;
    const Case cases[] = {
        {"cap -12: the extra turn would exceed it", quarter, 0.6f, -12, false, true, true, quarter / 0.6f},
        {"cap -14: the extra turn is taken", quarter, 0.6f, -14, false, true, true, (quarter - 2 * kPi) / 0.6f},
        {"control disabled never adds the extra turn", quarter, 0.6f, -14, false, false, true, quarter / 0.6f},
        {"a rate beyond the cap gives up", -2 * kPi + 0.1f, 0.3f, -12, false, true, false, 0},
        {"double flips take the extra turn under twice the cap", quarter, 0.6f, -12, true, true, true, (quarter - 2 * kPi) / 0.6f},
        {"double flips give up beyond twice the cap", -6, 0.2f, -12, true, true, false, 0},
        {"no time left gives up", quarter, 0, -12, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float omega = 0;
        bool steers = QX_Controller::SteeringRate(c.theta, c.remaining, c.cap, c.doubleFlips, c.control, omega);
        EXPECT_EQ(steers, c.steers);
        if (c.steers) {
            EXPECT_NEAR(omega, c.omega, 1e-3f);
        }
    }
    float omega = 0;
    ASSERT_TRUE(QX_Controller::SteeringRate(quarter, 0.6f, -12, false, true, omega));
    EXPECT_NEAR(omega, -2.62f, 0.01f);
}

TEST(RemainingBackTurn, IsAlwaysTheBackwardRestOfTheTurn) {
    eng::Vec3 landing = glm::normalize(QX_Controller::kLandingAttitude);
    EXPECT_NEAR(QX_Controller::RemainingBackTurn(landing), 0, 1e-3f) << "already there";
    // Turning the landing attitude forward (toward +z) by a small angle leaves almost a whole
    // backward turn; turning it backward leaves just that angle.
    auto turned = [&](float a) {
        return eng::Vec3(0, landing.y * std::cos(a) - landing.z * std::sin(a), landing.y * std::sin(a) + landing.z * std::cos(a));
    };
    for (float a : {0.2f, 1.0f, 2.5f}) {
        SCOPED_TRACE(a);
        float back = QX_Controller::RemainingBackTurn(turned(a));
        float fwd = QX_Controller::RemainingBackTurn(turned(-a));
        EXPECT_LE(back, 0);
        EXPECT_GT(back, -2 * kPi);
        EXPECT_LE(fwd, 0);
        EXPECT_NEAR(std::fabs(back) + std::fabs(fwd), 2 * kPi, 1e-3f) << "the two directions complete one turn";
    }
}
}  // namespace
