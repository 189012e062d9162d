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

// The lead is a turn as much as a time: a single flip's spin keeps the usual 0.3 s, a double
// flip's faster one comes round later (closer to the touchdown) instead of being done early and
// left to spin on; and no lead reaches past the time left.
TEST(AssistLead, ShortensWithTheSpinAndTheTimeLeft) {
    struct Case {
        const char* what;
        float spinRate, remaining, lead;
    };
    const Case cases[] = {
        {"no spin yet: the usual lead", 0, 1.0f, 0.3f},
        {"a single flip's spin keeps it", -10, 1.0f, 0.3f},
        {"at the push pose's cap it still holds", -15, 1.0f, 0.3f},
        {"a double flip's spin shortens it", -22.5f, 1.0f, 0.2f},
        {"twice the cap halves it", -30, 1.0f, 0.15f},
        {"the sign of the spin does not matter", 30, 1.0f, 0.15f},
        {"less time left than the lead: aim at the touchdown", -10, 0.2f, 0.2f},
        {"past the predicted touchdown: none", -10, -0.1f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(QX_Controller::AssistLead(c.spinRate, c.remaining), c.lead, 1e-4f);
    }
}

// The hold (the drive at rest, and in double-flip mode the whole body braked) starts once the
// body has come round and just passed the landing attitude: after one turn of a single flip,
// only after the second of a double flip (braking at its first pass lands it on its back).
TEST(AssistHolds, OnlyOnceTheLastTurnHasComeRound) {
    eng::Vec3 landing = glm::normalize(QX_Controller::kLandingAttitude);
    // The landing attitude turned on backward by b: a backward rest of 2*pi - b.
    auto past = [&](float b) {
        return eng::Vec3(0, landing.y * std::cos(b) + landing.z * std::sin(b), -landing.y * std::sin(b) + landing.z * std::cos(b));
    };
    struct Case {
        const char* what;
        float turned, past;  // radians turned backward so far, and past the attitude
        bool doubleFlips, holds;
    };
    const Case cases[] = {
        {"a single flip just past the attitude", -6.5f, 0.3f, false, true},
        {"a single flip not yet round", -2.0f, 0.3f, false, false},
        {"a single flip far past it chases on", -6.5f, 2.0f, false, false},
        {"a double flip at its first pass turns on", -6.5f, 0.3f, true, false},
        {"a double flip at its second pass holds", -12.8f, 0.3f, true, true},
        {"a double flip far past its second pass chases on", -12.8f, 2.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QX_Controller::AssistHolds(past(c.past), c.turned, c.doubleFlips), c.holds);
    }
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
