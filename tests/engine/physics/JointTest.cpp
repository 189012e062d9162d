/*
 * Tests sprung and limited hinges, an angular drive and repeatability. Beam() hangs a body from a
 * fixed point; tests then change the joint's spring, limit or drive fields in place between steps,
 * and the following steps must act on the new values. Joint angles and spring targets are in
 * degrees, while body angular velocities are in radians per second, so comparisons between the two
 * convert. The chain at the end builds its own engine for each run and compares the final states
 * bit by bit.
 */
#include <cstring>

#include "PhysicsFixture.h"

using namespace test;

namespace {

// A 2 kg beam hanging from a hinge at its top end, turning about x.
class Hinges : public PhysicsTest {
protected:
    HingeJoint* Beam(float strength, float damper, float target) {
        // The beam is 0.6 m long and its anchor sits 0.3 m above its centre, which puts the pivot
        // at y = 2. No connected body is set, so the hinge holds it to the world. At angle 0 the
        // beam hangs straight down.
        GameObject* beam = Box("Beam", Vec3(0, 1.7f, 0), Vec3(0.1f, 0.6f, 0.1f), 2);
        auto* h = beam->AddComponent<HingeJoint>();
        h->anchor = Vec3(0, 0.3f, 0);
        h->axis = Vec3(1, 0, 0);
        h->useSpring = true;
        h->spring = {strength, damper, target};
        return h;
    }
    // Seconds until the angle is within 1 degree of the target (or `limit` when it never is).
    float TimeToReach(HingeJoint* h, float limit) {
        // Advances the world as it measures and stops at the first step inside the range, whether
        // or not the beam would stay there. Reached on the tenth step of 0.02 s, it returns 0.2.
        for (int i = 0; i < StepsFor(limit); ++i) {
            Steps(1);
            if (std::abs(h->angle() - h->spring.targetPosition) < 1) return static_cast<float>((i + 1) * engine.time.fixedDeltaTime);
        }
        return limit;
    }
};

class HingeSteps : public Hinges, public ::testing::WithParamInterface<double> {};

TEST_P(HingeSteps, SpringReachesAndHoldsItsTargetUnderGravity) {
    UseStep(GetParam());
    HingeJoint* h = Beam(1000, 1, 30);
    Steps(StepsFor(1));
    EXPECT_NEAR(h->angle(), 30, 1);
    float lowest = 90, highest = -90;
    for (int i = 0; i < StepsFor(1); ++i) {
        Steps(1);
        lowest = std::min(lowest, h->angle());
        highest = std::max(highest, h->angle());
    }
    EXPECT_GT(lowest, 29) << "the muscle holds against the beam's weight";
    EXPECT_LT(highest, 31);
    // The beam's up axis turned about +x by the angle.
    Vec3 up = h->transform().Up();
    // Turning (0, 1, 0) about +x by a gives (0, cos a, sin a), so atan2 gives a back; at 30
    // degrees that is (0, 0.87, 0.5). This checks the joint's angle against the actual pose.
    EXPECT_NEAR(std::atan2(up.z, up.y) * kRad2Deg, h->angle(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Steps, HingeSteps, ::testing::Values(0.02, 0.008));

TEST_F(Hinges, EachSpringSettingChangesAlone) {
    HingeJoint* h = Beam(1000, 1, 30);
    Steps(StepsFor(1));
    ASSERT_NEAR(h->angle(), 30, 1);

    h->spring.targetPosition = -20;
    EXPECT_LT(TimeToReach(h, 1), 0.5f);
    EXPECT_EQ(h->spring.spring, 1000);
    EXPECT_EQ(h->spring.damper, 1);

    h->spring.damper = 200;  // time constant 0.22 s instead of 2 steps
    h->spring.targetPosition = 30;
    // Both timed moves cover the same 50 degrees in opposite directions. With a time constant of
    // 0.22 s the error shrinks from 50 degrees to 1 in about 0.22 × ln 50 = 0.86 s.
    float slow = TimeToReach(h, 3);
    h->spring.damper = 1;
    h->spring.targetPosition = -20;
    float fast = TimeToReach(h, 3);
    EXPECT_GT(slow, 3 * fast) << "slow " << slow << " fast " << fast;

    h->spring.spring = 2;  // weaker than the beam's weight at -20 degrees (2 kg × 9.81 × 0.3 × sin 20 = 2 N·m)
    h->spring.targetPosition = -60;
    Steps(StepsFor(2));
    EXPECT_GT(h->angle(), -45) << "a weak muscle sags short of its target";
    EXPECT_EQ(h->spring.targetPosition, -60);
    h->spring.spring = 1000;
    EXPECT_LT(TimeToReach(h, 1), 1);
}

TEST_F(Hinges, StrengthZeroIsLimpAndKeepsTheTarget) {
    HingeJoint* h = Beam(1000, 1, 40);
    Rigidbody* rb = h->gameObject->GetComponent<Rigidbody>();
    rb->drag = 4;  // damps the swing of the limp beam
    Steps(StepsFor(1));
    ASSERT_NEAR(h->angle(), 40, 1);
    h->spring.spring = 0;
    Steps(StepsFor(4));
    EXPECT_NEAR(h->angle(), 0, 3) << "hangs straight down";
    EXPECT_EQ(h->spring.targetPosition, 40);
    h->spring.spring = 1000;
    Steps(StepsFor(1));
    EXPECT_NEAR(h->angle(), 40, 1);
}

TEST_F(Hinges, StrongerMusclesMoveFaster) {
    HingeJoint* h = Beam(500, 0, 0);
    physics.SetGravity(Vec3(0));
    Steps(5);
    h->spring.targetPosition = 170;
    // Two steps only, with the target far away, so the speed is read while the spring still drives
    // the beam.
    Steps(2);
    float weak = std::abs(h->velocity());
    h->spring.targetPosition = 0;
    Steps(StepsFor(1));
    h->spring.spring = 4000;
    h->spring.targetPosition = 170;
    Steps(2);
    float strong = std::abs(h->velocity());
    EXPECT_NEAR(weak * kDeg2Rad, physics.servo.SpeedCap(500), 0.5f);
    EXPECT_NEAR(strong / weak, std::sqrt(4000.0f / 500), 0.2f);
}

TEST_F(Hinges, LimitsStopTheTurn) {
    HingeJoint* h = Beam(0, 0, 0);
    h->useSpring = false;
    h->useLimits = true;
    h->limits = {-10, 15};
    Rigidbody* rb = h->gameObject->GetComponent<Rigidbody>();
    Steps(1);
    // About 9 degrees a step of 0.02 s, toward the upper limit at 15; the beam must come near it
    // and overshoot by less than 2.
    rb->SetAngularVelocity(Vec3(8, 0, 0));
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        highest = std::max(highest, h->angle());
    }
    EXPECT_GT(highest, 12);
    EXPECT_LT(highest, 17);
    // Turned off while held at its limit, the limit lets go at once: nothing of it lingers.
    h->useLimits = false;
    for (int i = 0; i < 30; ++i) {
        // Set on each pass so that the beam's weight cannot slow it down. The maximum so far is
        // below 17, so passing 40 can only happen in this loop.
        rb->SetAngularVelocity(Vec3(8, 0, 0));
        Steps(1);
        highest = std::max(highest, h->angle());
    }
    EXPECT_GT(highest, 40);
}

TEST_F(PhysicsTest, AngularDriveSpinsAFreeBodyAtItsTargetRate) {
    physics.SetGravity(Vec3(0));
    GameObject* pelvis = Box("Pelvis", Vec3(0, 1, 0), Vec3(0.3f, 0.15f, 0.2f), 8.5f);
    Rigidbody* rb = pelvis->GetComponent<Rigidbody>();
    rb->angularDrag = 0;
    auto* drive = pelvis->AddComponent<ConfigurableJoint>();
    // No spring and a damper of 100, with a cap too high to matter: the drive holds a rate, not an
    // angle.
    drive->angularXDrive = {0, 100, 1e6f};
    drive->targetAngularVelocity = Vec3(-6, 0, 0);
    Steps(StepsFor(0.5));
    EXPECT_NEAR(rb->GetAngularVelocity().x, -6, 0.01f);
    EXPECT_NEAR(rb->GetAngularVelocity().y, 0, 1e-4f);
    EXPECT_NEAR(glm::length(rb->GetVelocity()), 0, 1e-4f) << "only the spin is driven";

    drive->angularXDrive.positionDamper = 0;
    drive->targetAngularVelocity = Vec3(0);
    Steps(10);
    EXPECT_NEAR(rb->GetAngularVelocity().x, -6, 0.01f) << "no damper: spins on freely";

    // With a weak drive the torque cap decides: I_xx = 8.5 (0.15² + 0.2²) / 12.
    drive->angularXDrive = {0, 100, 0.1f};
    drive->targetAngularVelocity = Vec3(0);
    Steps(StepsFor(0.5));
    float inertia = 8.5f * (0.0225f + 0.04f) / 12;
    // The inertia is 0.0443, so a torque of 0.1 slows the spin by 2.26 rad/s², or 1.13 in half a
    // second: -6 becomes -4.87.
    EXPECT_NEAR(rb->GetAngularVelocity().x, -6 + 0.1f / inertia * 0.5f, 0.02f);
}

// Five capsules hanging in a chain of sprung hinges, swinging onto a floor.
std::vector<float> RunChain(int steps) {
    Engine engine(QuietConfig());
    auto& physics = engine.AddSystem<PhysicsWorld>(engine);
    physics.SetSolverIterations(10);
    engine.time.fixedDeltaTime = 0.02;
    GameObject* floor = engine.world.CreateObject("Floor");
    floor->transform.SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = Vec3(10, 1, 10);
    std::vector<Rigidbody*> links;
    Rigidbody* previous = nullptr;
    for (int i = 0; i < 5; ++i) {
        GameObject* link = engine.world.CreateObject("Link" + std::to_string(i));
        link->transform.SetPosition(Vec3(0, 2.6f - 0.4f * static_cast<float>(i), 0.1f * static_cast<float>(i)));
        auto* cap = link->AddComponent<CapsuleCollider>();
        cap->radius = 0.05f;
        cap->height = 0.4f;
        auto* rb = link->AddComponent<Rigidbody>();
        rb->mass = 1 + 0.5f * static_cast<float>(i);
        auto* h = link->AddComponent<HingeJoint>();
        h->anchor = Vec3(0, 0.2f, 0);
        h->connectedBody = previous;
        h->useSpring = i > 0;
        h->spring = {200, 5, i % 2 ? 40.0f : -30.0f};
        h->useLimits = i == 4;
        h->limits = {-20, 20};
        h->solverIterations = 30;
        links.push_back(rb);
        previous = rb;
    }
    std::vector<float> state;
    for (int s = 0; s < steps; ++s) {
        if (s == 300) links[2]->AddForce(Vec3(0, 0, 40), ForceMode::Impulse);
        engine.Frame(0.02);
    }
    for (Rigidbody* rb : links) {
        Vec3 p = rb->transform().GetPosition(), v = rb->GetVelocity(), w = rb->GetAngularVelocity();
        Quat q = rb->transform().GetRotation();
        // Thirteen floats a link, 65 in all. The links belong to the engine, which dies on return,
        // so their state is copied out here.
        state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z});
    }
    return state;
}

TEST(Determinism, AJointedChainIsBitIdenticalAcrossRuns) {
    Log::SetQuiet(true);
    std::vector<float> a = RunChain(1000), b = RunChain(1000);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    std::vector<float> shorter = RunChain(999);
    // A run one step shorter must differ; otherwise a chain at rest would make the match above
    // prove little.
    EXPECT_NE(std::memcmp(a.data(), shorter.data(), a.size() * sizeof(float)), 0) << "the chain is still moving";
}

}  // namespace
