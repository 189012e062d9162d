#include "game/player/BodySpin.h"

#include <gtest/gtest.h>

#include "../../engine/physics/PhysicsFixture.h"

namespace {

using test::PhysicsTest;

// Three parts in a row along the body (a light one either side of a heavy middle), the way a
// tucked ragdoll's parts sit about its centre of mass.
class BodySpinTest : public PhysicsTest {
protected:
    std::vector<eng::Handle<eng::Rigidbody>> parts;
    void SetUp() override {
        PhysicsTest::SetUp();
        physics.SetGravity(eng::Vec3(0));
        const float z[] = {-1, 0, 1}, mass[] = {1, 2, 1};
        for (int i = 0; i < 3; ++i)
            parts.emplace_back(Box("part" + std::to_string(i), {0, 1, z[i]}, eng::Vec3(0.2f), mass[i])->GetComponent<eng::Rigidbody>());
        Steps(1);
    }
};

// A rigid turn of the whole body: every part gains the same spin, the outer parts the speed of
// their orbit about the mass centre (the wrong sense would tear them off their joints), and the
// body's momentum stays what it was.
TEST_F(BodySpinTest, AddIsARigidTurnAboutTheMassCentre) {
    parts[0]->SetAngularVelocity(eng::Vec3(-20, 0, 0));
    parts[1]->SetAngularVelocity(eng::Vec3(-22, 0, 0));
    parts[2]->SetAngularVelocity(eng::Vec3(-24, 0, 0));
    for (auto& p : parts) p->SetVelocity(eng::Vec3(0, 2, 3));
    ASSERT_NEAR(BodySpin::Rate(parts), -22, 1e-4f) << "the mass-weighted mean";

    BodySpin::Add(parts, 7);
    EXPECT_NEAR(BodySpin::Rate(parts), -15, 1e-4f);
    EXPECT_NEAR(parts[0]->GetAngularVelocity().x, -13, 1e-4f) << "each part keeps its own spin relative to the others";
    EXPECT_NEAR(parts[2]->GetAngularVelocity().x, -17, 1e-4f);
    // Spinning forward (positive about world right) carries the part ahead of the centre (+z)
    // downward and the one behind it upward.
    EXPECT_NEAR(parts[2]->GetVelocity().y, 2 - 7, 1e-4f);
    EXPECT_NEAR(parts[0]->GetVelocity().y, 2 + 7, 1e-4f);
    EXPECT_NEAR(parts[1]->GetVelocity().y, 2, 1e-4f) << "the centre part does not move";
    eng::Vec3 momentum(0);
    for (auto& p : parts) momentum += p->GetVelocity() * p->mass;
    EXPECT_NEAR(momentum.y, 4 * 2, 1e-4f);
    EXPECT_NEAR(momentum.z, 4 * 3, 1e-4f);
}

TEST(BodySpinToward, ChangesByAtMostTheStep) {
    struct Case {
        float rate, target, most, change;
    };
    const Case cases[] = {
        {-25, -15, 4, 4},    // far from it: the whole step
        {-16, -15, 4, 1},    // close: just the rest
        {-10, -15, 4, -4},   // the other way round, the same bound
        {-15, -15, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_NEAR(BodySpin::Toward(c.rate, c.target, c.most), c.change, 1e-5f);
    }
}

}  // namespace
