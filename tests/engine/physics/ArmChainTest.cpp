// A light two-part arm whipped about by strong muscles off a heavy torso, the way the ragdoll
// swings its arms at push-off: the hinges must keep their anchors together and their axes true,
// whether the parts move freely or are locked to a plane.
#include <cmath>

#include "PhysicsFixture.h"

using namespace test;

namespace {

struct ArmCase {
    const char* name;
    bool planar;               // parts locked to the YZ plane, turning only about x
    float projectionDistance;  // metres; 0: the solver alone
    int substeps = 1;
    int innerSubsteps = 1;  // substeps inside one Bullet step
    bool exactJoints = false;  // the joint tree, at one Bullet step
};

class ArmChain : public PhysicsTest, public ::testing::WithParamInterface<ArmCase> {
protected:
    struct Link {
        HingeJoint* hinge;
        Vec3 inBody, inConnected;
    };
    std::vector<Link> links;
    std::vector<Rigidbody*> parts;

    GameObject* Part(const std::string& name, const Vec3& pos, const Vec3& size, float mass) {
        GameObject* go = Box(name, pos, size, mass);
        Rigidbody* rb = go->GetComponent<Rigidbody>();
        rb->angularDrag = 0;
        if (GetParam().planar)
            rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;
        parts.push_back(rb);
        return go;
    }
    void Join(GameObject* child, GameObject* parent, const Vec3& anchor, float strength) {
        auto* h = child->AddComponent<HingeJoint>();
        h->connectedBody = parent->GetComponent<Rigidbody>();
        h->anchor = anchor;
        h->axis = Vec3(1, 0, 0);
        h->useSpring = true;
        h->spring = {strength, 1, 0};
        h->projectionDistance = GetParam().projectionDistance;
        Vec3 world = child->transform.TransformPoint(anchor);
        links.push_back({h, anchor, parent->transform.InverseTransformPoint(world)});
    }
    float Separation() const {
        float worst = 0;
        for (const Link& l : links) {
            Vec3 a = l.hinge->transform().TransformPoint(l.inBody);
            Vec3 b = l.hinge->connectedBody->transform().TransformPoint(l.inConnected);
            worst = std::max(worst, glm::length(a - b));
        }
        return worst;
    }
    // Torso, upper arm hanging from its top, forearm hanging from the upper arm.
    void Build() {
        physics.SetGravity(Vec3(0));
        physics.SetSolverIterations(30);
        physics.SetSubsteps(GetParam().substeps);
        physics.SetInnerSubsteps(GetParam().innerSubsteps);
        physics.SetExactJoints(GetParam().exactJoints);
        GameObject* torso = Part("Torso", Vec3(0, 1.5f, 0), Vec3(0.34f, 0.3f, 0.2f), 12);
        GameObject* upper = Part("UpperArm", Vec3(0, 1.5f, 0.15f), Vec3(0.09f, 0.3f, 0.09f), 1.7f);
        GameObject* lower = Part("LowerArm", Vec3(0, 1.2f, 0.15f), Vec3(0.08f, 0.3f, 0.08f), 1.3f);
        Join(upper, torso, Vec3(0, 0.15f, 0), 3000);
        Join(lower, upper, Vec3(0, 0.15f, 0), 3000);
        physics.IgnoreCollision(*torso->GetComponent<Collider>(), *upper->GetComponent<Collider>());
        physics.IgnoreCollision(*torso->GetComponent<Collider>(), *lower->GetComponent<Collider>());
    }
    // Swings the arm overhead and back a few times; the worst separation seen.
    float Whip() {
        float worst = 0;
        for (int swing = 0; swing < 4; ++swing) {
            links[0].hinge->spring.targetPosition = swing % 2 ? 0 : -150;
            links[1].hinge->spring.targetPosition = swing % 2 ? 0 : -10;
            for (int i = 0; i < StepsFor(0.3); ++i) {
                Steps(1);
                worst = std::max(worst, Separation());
            }
        }
        return worst;
    }
};

TEST_P(ArmChain, AnchorsHoldAndAxesStayTrue) {
    Build();
    float worst = Whip();
    const ArmCase& c = GetParam();
    float allowed = c.exactJoints              ? 0.005f
                    : c.projectionDistance > 0 ? c.projectionDistance + 1e-4f
                    : c.substeps > 1 || c.innerSubsteps > 1 ? 0.03f
                                                            : 0.08f;
    EXPECT_LE(worst, allowed) << "the arm comes apart";
    EXPECT_NEAR(links[0].hinge->angle(), 0, 2) << "the muscles still reach their targets";
    for (Rigidbody* rb : parts) {
        // Every part still turns only about x: its right axis has not tilted.
        EXPECT_NEAR(rb->transform().Right().x, 1, 1e-3f) << rb->gameObject->name;
        EXPECT_NEAR(rb->transform().GetPosition().x, 0, 1e-3f) << rb->gameObject->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Arms, ArmChain,
                         ::testing::Values(ArmCase{"Free", false, 0}, ArmCase{"Planar", true, 0}, ArmCase{"PlanarProjected", true, 0.005f},
                                           ArmCase{"FreeProjected", false, 0.005f}, ArmCase{"PlanarSubsteps", true, 0, 3},
                                           ArmCase{"PlanarInnerSubsteps", true, 0, 1, 3}, ArmCase{"FreeInnerSubsteps", false, 0, 1, 3},
                                           ArmCase{"PlanarExact", true, 0, 1, 1, true}, ArmCase{"FreeExact", false, 0, 1, 1, true}),
                         [](const ::testing::TestParamInfo<ArmCase>& i) { return i.param.name; });

// Leaving out the rows a plane lock makes idle must not change the motion: a planar arm moves
// as the same arm whose parts are free but never pushed out of the plane.
TEST(ArmChainRows, PlanarLockChangesNothingInThePlane) {
    auto run = [](bool planar) {
        Engine engine{QuietConfig()};
        auto& physics = engine.AddSystem<PhysicsWorld>(engine);
        physics.SetGravity(Vec3(0, -9.81f, 0));
        engine.time.fixedDeltaTime = 0.02;
        auto part = [&](const char* name, Vec3 pos, float mass) {
            GameObject* go = engine.world.CreateObject(name);
            go->transform.SetPosition(pos);
            go->AddComponent<BoxCollider>()->size = Vec3(0.1f, 0.3f, 0.1f);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->mass = mass;
            if (planar)
                rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;
            return go;
        };
        GameObject* upper = part("Upper", Vec3(0, 1.5f, 0), 2);
        GameObject* lower = part("Lower", Vec3(0, 1.2f, 0), 1);
        auto* top = upper->AddComponent<HingeJoint>();
        top->anchor = Vec3(0, 0.15f, 0);
        auto* elbow = lower->AddComponent<HingeJoint>();
        elbow->connectedBody = upper->GetComponent<Rigidbody>();
        elbow->anchor = Vec3(0, 0.15f, 0);
        elbow->useSpring = true;
        elbow->spring = {1000, 1, -90};
        for (int i = 0; i < 50; ++i) engine.Frame(0.02);
        return lower->transform.GetPosition();
    };
    Vec3 free = run(false), planar = run(true);
    EXPECT_NEAR(planar.y, free.y, 2e-3f);
    EXPECT_NEAR(planar.z, free.z, 2e-3f);
}

}  // namespace
