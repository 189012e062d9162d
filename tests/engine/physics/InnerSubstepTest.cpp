// Substeps inside one Bullet step: the rows are built once per fixed step and carried through
// the substeps by the bodies' motion. A box must still come to rest on the floor, a swinging
// pendulum must neither gain energy nor come off its pivot, and the same run must give the
// same bits. (The arm chain's joint error with inner substeps is in ArmChainTest.)
#include <cmath>

#include "PhysicsFixture.h"

using namespace test;

namespace {

class InnerSubsteps : public PhysicsTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        physics.SetInnerSubsteps(GetParam());
        physics.SetSolverIterations(10);
    }
};

TEST_P(InnerSubsteps, BoxComesToRestOnTheFloor) {
    Floor();
    GameObject* box = Box("Box", Vec3(0, 0.6f, 0), Vec3(0.5f), 2);
    auto* log = box->AddComponent<ContactLog>();
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    Steps(StepsFor(2));
    // Resting: its bottom face on the floor's top, not sunk in nor hovering, and still.
    EXPECT_NEAR(box->transform.GetPosition().y, 0.25f, 0.01f);
    EXPECT_LT(glm::length(rb->GetVelocity()), 0.02f);
    EXPECT_LT(glm::length(rb->GetAngularVelocity()), 0.05f);
    EXPECT_NEAR(box->transform.Up().y, 1, 1e-3f) << "a flat landing does not tip the box";
    EXPECT_EQ(log->Count("CollisionEnter:Floor"), 1) << "it landed once and stayed";
    EXPECT_GT(log->Count("CollisionStay:Floor"), 0);
}

// A bar hanging from a world pivot, let go level: a frictionless swing.
struct Swing {
    float worstGap = 0;         // pivot separation, metres
    float highestEnergy = 0;    // over the start's, joules
    float lowestEnergy = 0;
    Vec3 end{0};
};

Swing SwingPendulum(int inner) {
    Engine engine{QuietConfig()};
    auto& physics = engine.AddSystem<PhysicsWorld>(engine);
    physics.SetInnerSubsteps(inner);
    physics.SetSolverIterations(10);
    engine.time.fixedDeltaTime = 0.02;
    GameObject* bar = engine.world.CreateObject("Bar");
    bar->transform.SetPosition(Vec3(0, 2, 0.5f));
    bar->AddComponent<BoxCollider>()->size = Vec3(0.1f, 0.1f, 1);
    auto* rb = bar->AddComponent<Rigidbody>();
    rb->mass = 2;
    rb->angularDrag = 0;
    auto* hinge = bar->AddComponent<HingeJoint>();
    hinge->anchor = Vec3(0, 0, -0.5f);
    hinge->axis = Vec3(1, 0, 0);
    const Vec3 pivot(0, 2, 0);
    const float g = 9.81f;
    auto energy = [&] {
        // About the pivot: the bar's inertia there is m L² / 3 for L = 1 m.
        const float w = glm::length(rb->GetAngularVelocity());
        return rb->mass * g * bar->transform.GetPosition().y + 0.5f * (rb->mass / 3.0f) * w * w;
    };
    engine.Frame(0);  // joins the world at rest
    const float start = energy();
    Swing s{0, 0, 0, Vec3(0)};
    for (int i = 0; i < 150; ++i) {
        engine.Frame(0.02);
        s.worstGap = std::max(s.worstGap, glm::length(bar->transform.TransformPoint(hinge->anchor) - pivot));
        s.highestEnergy = std::max(s.highestEnergy, energy() - start);
        s.lowestEnergy = std::min(s.lowestEnergy, energy() - start);
    }
    s.end = bar->transform.GetPosition();
    return s;
}

TEST_P(InnerSubsteps, PendulumKeepsItsPivotAndGainsNoEnergy) {
    Swing s = SwingPendulum(GetParam());
    const float start = 2 * 9.81f * 2;  // m g h at the start, for scale
    EXPECT_LT(s.worstGap, 0.02f) << "the bar comes off its pivot";
    EXPECT_LT(s.highestEnergy, 0.02f * start) << "the swing gains energy";
    EXPECT_GT(s.lowestEnergy, -0.1f * start) << "the swing dies away";
    Swing again = SwingPendulum(GetParam());
    EXPECT_EQ(s.end, again.end) << "the same run gives the same bits";
}

INSTANTIATE_TEST_SUITE_P(Steps, InnerSubsteps, ::testing::Values(1, 4));

// Finer steps inside the Bullet step hold a fast pendulum closer to its pivot than one step.
TEST(InnerSubstepsHold, PivotCloserThanOneStep) {
    Log::SetQuiet(true);
    EXPECT_LT(SwingPendulum(4).worstGap, SwingPendulum(1).worstGap);
}

}  // namespace
