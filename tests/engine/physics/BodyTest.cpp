/*
 * Drops, pushes, spins and moves rigid bodies and checks their pose and velocity against worked
 * values. A test places objects with the fixture's helpers, sets fields on the Rigidbody, advances
 * the world by whole fixed steps and then reads the transform or the body. Expected values written
 * with 0.02 rely on a fixed step of that length. The last two tests cover how physics comes into
 * an engine: through the first component added, and through scene data.
 */
#include <cstring>

#include "PhysicsFixture.h"

using namespace test;

namespace {

class RestingBody : public PhysicsTest, public ::testing::WithParamInterface<double> {};

TEST_P(RestingBody, ComesToRestOnABoxWithoutJitter) {
    UseStep(GetParam());
    Floor();
    // The 0.5 m box starts with its underside 1.25 m above the floor, so it lands after about 0.5
    // s and has the rest of the 3 s to settle. Its centre then lies half an edge, 0.25 m, above
    // the floor's top at y = 0.
    GameObject* crate = Box("Crate", Vec3(0, 1.5f, 0), Vec3(0.5f), 2);
    Rigidbody* rb = crate->GetComponent<Rigidbody>();
    Steps(StepsFor(3));
    Vec3 settled = crate->transform.GetPosition();
    EXPECT_NEAR(settled.y, 0.25f, 0.02f) << "rests on the floor's top face";
    float drift = 0;
    for (int i = 0; i < StepsFor(1); ++i) {
        Steps(1);
        // Drift is measured from the settled pose, not from the step before, so a slow creep adds
        // up and fails too.
        drift = std::max(drift, glm::length(crate->transform.GetPosition() - settled));
    }
    EXPECT_LT(drift, 1e-4f);
    EXPECT_LT(glm::length(rb->GetVelocity()), 1e-3f);
    EXPECT_LT(glm::length(rb->GetAngularVelocity()), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Steps, RestingBody, ::testing::Values(0.02, 0.008));

// A force lasts the whole fixed step, however many substeps the world takes.
TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step from rest, 2 kg, input 4 along +x
    } cases[] = {
        {ForceMode::Force, 4.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 4.0f * 0.02f},
        {ForceMode::Impulse, 4.0f / 2},
        {ForceMode::VelocityChange, 4.0f},
    };
    physics.SetGravity(Vec3(0));
    for (int substeps : {1, 3}) {
        physics.SetSubsteps(substeps);
        for (const Case& c : cases) {
            GameObject* go = Ball("Ball", Vec3(0), 0.5f, 2);
            Rigidbody* rb = go->GetComponent<Rigidbody>();
            rb->angularDrag = 0;
            rb->AddForce(Vec3(4, 0, 0), c.mode);
            // An acceleration leaves inertia out, so the spin after one step is 0.5 × 0.02 = 0.01
            // rad/s whatever the ball's inertia.
            rb->AddTorque(Vec3(0, 0, 0.5f), ForceMode::Acceleration);
            Steps(1);
            EXPECT_NEAR(rb->GetVelocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode) << " substeps " << substeps;
            EXPECT_NEAR(rb->GetAngularVelocity().z, 0.5f * 0.02f, 1e-5f) << "substeps " << substeps;
            // Read back with no step between: a velocity change shows at once, giving 1 + 0.01.
            // The ball has turned only about z, so its own z axis is still the world's.
            rb->AddRelativeTorque(Vec3(0, 0, 1), ForceMode::VelocityChange);
            EXPECT_NEAR(rb->GetAngularVelocity().z, 1 + 0.5f * 0.02f, 1e-5f);
            // Each case needs a body at rest at the origin, so this ball must be gone before the
            // next is made in the same place.
            engine.world.DestroyImmediate(go);
        }
    }
}

TEST_F(PhysicsTest, LocksKeepABodyInItsPlaneAndRestoreExactly) {
    Floor();
    GameObject* go = Box("Part", Vec3(0.3f, 2, 0), Vec3(0.3f, 0.6f, 0.2f), 3);
    go->transform.SetEulerAngles(Vec3(20, 0, 0));
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    const RigidbodyConstraints planar =
        RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;
    rb->constraints = planar;
    for (int i = 0; i < StepsFor(2); ++i) {
        rb->AddForce(Vec3(50, 0, 10));
        rb->AddTorque(Vec3(1, 3, -2));
        Steps(1);
        // Exact equality: a lock that lets the body slip and then pulls it back would fail here.
        ASSERT_EQ(go->transform.GetPosition().x, 0.3f) << "step " << i;
        Vec3 up = go->transform.Up();
        ASSERT_NEAR(up.x, 0, 1e-5f) << "turns only about x";
    }
    RigidbodyConstraints saved = rb->constraints;
    rb->constraints = RigidbodyConstraints::None;
    // 2 m/s over 5 steps of 0.02 s is about 0.2 m, from 0.3 to 0.5, which leaves room for friction
    // above the 0.4 checked below.
    rb->AddForce(Vec3(2, 0, 0), ForceMode::VelocityChange);
    Steps(5);
    EXPECT_GT(go->transform.GetPosition().x, 0.4f) << "free again";
    rb->constraints = saved;
    Steps(1);
    float x = go->transform.GetPosition().x;
    Steps(20);
    EXPECT_EQ(rb->constraints, planar);
    EXPECT_EQ(go->transform.GetPosition().x, x) << "the restored lock stops the sideways slide at once";
}

TEST_F(PhysicsTest, KinematicSwitchKeepsThePose) {
    GameObject* go = Box("Part", Vec3(0, 5, 0), Vec3(0.4f), 1);
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    // The spin and ten steps of falling give the body a turned pose, which the switch must keep,
    // and velocities, which it must drop.
    rb->AddTorque(Vec3(0, 0, 3), ForceMode::VelocityChange);
    Steps(10);
    rb->isKinematic = true;
    Vec3 p = go->transform.GetPosition();
    Quat q = go->transform.GetRotation();
    Steps(30);
    EXPECT_EQ(go->transform.GetPosition(), p);
    EXPECT_EQ(go->transform.GetRotation(), q);
    rb->isKinematic = false;
    Steps(1);
    // Velocity is updated before position, so the first step from rest falls g × dt² = 0.0039 m.
    // Had the earlier fall speed of about 2 m/s survived, the drop would be about 0.04 m.
    EXPECT_NEAR(go->transform.GetPosition().y, p.y - 9.81f * 0.02f * 0.02f, 1e-5f) << "falls from rest where it was held";
    EXPECT_NEAR(glm::length(rb->GetAngularVelocity()), 0, 1e-5f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBody) {
    GameObject* go = Ball("Ball", Vec3(0, 5, 0), 0.2f, 1);
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    Steps(5);
    go->transform.SetPosition(Vec3(3, 10, 0));
    Steps(1);
    EXPECT_NEAR(go->transform.GetPosition().x, 3, 1e-6f);
    EXPECT_GT(go->transform.GetPosition().y, 9.9f);
    rb->SetPosition(Vec3(-1, 2, 0));
    EXPECT_EQ(rb->GetPosition(), Vec3(-1, 2, 0)) << "the body reads the new position before any step";
    EXPECT_NEAR(rb->WorldCenterOfMass().x, -1, 1e-6f);
}

TEST_F(PhysicsTest, ChildCollidersMakeOneCompoundBodyCentredOnTheirMass) {
    GameObject* body = Object("Dumbbell", Vec3(0, 3, 0));
    Rigidbody* rb = body->AddComponent<Rigidbody>();
    Box("Left", Vec3(-1, 3, 0), Vec3(0.2f), 0, body);
    GameObject* right = Box("Right", Vec3(1, 3, 0), Vec3(0.4f), 0, body);
    EXPECT_EQ(right->GetComponent<Collider>()->attachedRigidbody(), rb);
    // Volumes 0.008 and 0.064: the centre of mass lies 8/9 of the way toward the big box.
    EXPECT_NEAR(rb->WorldCenterOfMass().x, -1 + 2 * 0.064f / 0.072f, 1e-4f);
    Floor();
    Steps(StepsFor(2));
    // The centre of mass at x = 0.78 lies just outside the big box's edge at 0.8, so the body tips
    // about 3 degrees onto the small box. That lifts the big box's centre by about 0.01 m, inside
    // the tolerance.
    EXPECT_NEAR(right->transform.GetPosition().y, 0.2f, 0.02f) << "the child boxes carry the body";
}

}  // namespace

#include "engine/core/SceneIO.h"
#include "engine/physics/PhysicsState.h"

namespace {

TEST(PhysicsOnDemand, TheFirstPhysicsComponentBringsThePhysics) {
    Log::SetQuiet(true);
    Engine engine(QuietConfig());
    GameObject* ball = engine.world.CreateObject("Ball");
    ball->transform.SetPosition(Vec3(0, 1, 0));
    ball->AddComponent<SphereCollider>();  // adds the physics on first use
    auto& physics = *engine.GetSystem<PhysicsWorld>();
    engine.time.fixedDeltaTime = 0.02;
    Rigidbody* rb = ball->AddComponent<Rigidbody>();
    engine.Frame(0.02);
    EXPECT_LT(ball->transform.GetPosition().y, 1);
    EXPECT_EQ(rb->State().physics, &physics);

}

TEST_F(PhysicsTest, ComponentsLoadFromSceneData) {
    RegisterPhysicsTypes();
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
        {"id": "arm", "name": "Arm", "position": [0, 2, 0], "components": [
            {"type": "CapsuleCollider", "radius": 0.05, "height": 0.4, "material": {"friction": 2}},
            {"type": "Rigidbody", "mass": 1.5, "constraints": "FreezeRotation", "collisionDetectionMode": "ContinuousDynamic"}],
         "children": [{"id": "hand", "name": "Hand", "position": [0, -0.4, 0], "components": [
            {"type": "SphereCollider", "radius": 0.06},
            {"type": "Rigidbody", "constraints": 22},
            {"type": "HingeJoint", "connectedBody": "#arm:Rigidbody", "useSpring": true,
             "spring": {"spring": 800, "damper": 2, "targetPosition": 15}}]}]}]})");
    BuildResult r = BuildScene(engine, scene, "test.json");
    ASSERT_TRUE(r.ok) << r.error;
    GameObject* arm = engine.world.Find("Arm");
    GameObject* hand = engine.world.Find("Arm/Hand");
    ASSERT_TRUE(arm && hand);
    auto* rb = arm->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    // The scene gives this one as a number: 22 = 2 + 4 + 16, one bit for each of the three flags.
    EXPECT_EQ(hand->GetComponent<Rigidbody>()->constraints,
              RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezePositionY);
    auto* h = hand->GetComponent<HingeJoint>();
    EXPECT_EQ(h->connectedBody.Get(), rb);
    EXPECT_EQ(h->spring, (JointSpring{800, 2, 15}));
    EXPECT_EQ(hand->GetComponent<Collider>()->attachedRigidbody(), hand->GetComponent<Rigidbody>()) << "the nearest body wins";
    Steps(3);
    EXPECT_LT(arm->transform.GetPosition().y, 2) << "falls";
}

}  // namespace
