// The joint tree: a chain's bilateral joint rows solved exactly at one Bullet step, the rows
// with caps left to the passes, the hinges' gaps closed after the bodies move. A loaded chain
// must keep its anchors together, a jointed pair must rest on the floor, a pendulum must keep
// its pivot and neither gain nor lose much energy, joints that close a loop must still hold,
// the same run must give the same bits, and a steady step must not allocate. (The whipped arm
// is in ArmChainTest.)
#include <cmath>

#include "PhysicsFixture.h"

#include "support/AllocationCounter.h"

using namespace test;

namespace {

const RigidbodyConstraints kPlanar =
    RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;

// A world of bars joined end to end by hinges about x, each bar's gap to its neighbour read
// from where both ends think the hinge is.
class Chain {
public:
    Engine engine{QuietConfig()};
    PhysicsWorld& physics = engine.AddSystem<PhysicsWorld>(engine);
    struct Link {
        HingeJoint* hinge;
        Vec3 inBody, inConnected;
        Rigidbody* connected;  // null: the world
    };
    std::vector<Link> links;
    std::vector<Rigidbody*> bars;

    Chain(bool exact, int passes, bool planar) {
        physics.SetExactJoints(exact);
        physics.SetSolverIterations(passes);
        engine.time.fixedDeltaTime = 0.02;
        this->planar = planar;
    }
    Rigidbody* Bar(const std::string& name, const Vec3& centre, const Vec3& size, float mass) {
        GameObject* go = engine.world.CreateObject(name);
        go->transform.SetPosition(centre);
        go->AddComponent<BoxCollider>()->size = size;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        rb->angularDrag = 0;
        if (planar) rb->constraints = kPlanar;
        bars.push_back(rb);
        return rb;
    }
    // Hinges body to connected (null: the world) at the world point `at`.
    HingeJoint* Join(Rigidbody* body, Rigidbody* connected, const Vec3& at) {
        auto* h = body->gameObject->AddComponent<HingeJoint>();
        if (connected) h->connectedBody = connected;
        h->anchor = body->transform().InverseTransformPoint(at);
        h->axis = Vec3(1, 0, 0);
        links.push_back({h, h->anchor, connected ? connected->transform().InverseTransformPoint(at) : at, connected});
        return h;
    }
    float WorstGap() const {
        float worst = 0;
        for (const Link& l : links) {
            Vec3 a = l.hinge->transform().TransformPoint(l.inBody);
            Vec3 b = l.connected ? l.connected->transform().TransformPoint(l.inConnected) : l.inConnected;
            worst = std::max(worst, glm::length(a - b));
        }
        return worst;
    }
    void Step() { engine.Frame(0.02); }

private:
    bool planar = false;
};

// Five bars hanging from the world, a heavy weight at the bottom, whirled by a strong muscle
// at the top joint: every joint carries the weight's pull and the whirl.
float LoadedChainGap(bool exact, int passes) {
    Log::SetQuiet(true);
    Chain c(exact, passes, true);
    Rigidbody* above = nullptr;
    for (int i = 0; i < 5; ++i) {
        const float top = 2 - 0.3f * static_cast<float>(i);
        Rigidbody* bar = c.Bar("Bar" + std::to_string(i), Vec3(0, top - 0.15f, 0), Vec3(0.05f, 0.3f, 0.05f), i == 4 ? 20.0f : 1.0f);
        HingeJoint* h = c.Join(bar, above, Vec3(0, top, 0));
        if (i == 0) {
            h->useSpring = true;
            h->spring = {3000, 1, 0};
        }
        above = bar;
    }
    float worst = 0;
    for (int i = 0; i < 100; ++i) {
        c.links[0].hinge->spring.targetPosition = i % 50 < 25 ? 120.0f : -120.0f;
        c.Step();
        worst = std::max(worst, c.WorstGap());
    }
    return worst;
}

TEST(JointTree, LoadedChainKeepsItsAnchorsTogetherAtOneStep) {
    // Bullet's row pass at the same step and ten times the passes, for scale.
    const float exact = LoadedChainGap(true, 4), passes = LoadedChainGap(false, 40);
    EXPECT_LT(exact, 0.01f) << "the chain comes apart";
    EXPECT_LT(exact, passes * 0.5f) << "the exact joints hold no closer than the row pass";
    // Whirled this hard a bar turns a radian or more in a step, so the gap after the move is
    // tenths of a metre; closing it may overshoot, but the chain must never come apart (it
    // once did, by a metre and more, at some pass counts).
    for (int n : {6, 8, 20, 30}) EXPECT_LT(LoadedChainGap(true, n), 0.1f) << n << " passes";
}

TEST(JointTree, JointedPairRestsOnTheFloor) {
    Chain c(true, 10, false);
    GameObject* floor = c.engine.world.CreateObject("Floor");
    floor->transform.SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = Vec3(20, 1, 20);
    Rigidbody* left = c.Bar("Left", Vec3(0, 0.3f, -0.26f), Vec3(0.5f, 0.2f, 0.5f), 3);
    Rigidbody* right = c.Bar("Right", Vec3(0, 0.3f, 0.26f), Vec3(0.5f, 0.2f, 0.5f), 1);
    c.Join(right, left, Vec3(0, 0.3f, 0));
    for (int i = 0; i < 150; ++i) c.Step();
    for (Rigidbody* rb : {left, right}) {
        // On the floor, flat, still: neither sunk in, hovering, tipped nor creeping.
        EXPECT_NEAR(rb->transform().GetPosition().y, 0.1f, 0.01f) << rb->gameObject->name;
        EXPECT_NEAR(rb->transform().Up().y, 1, 1e-3f) << rb->gameObject->name;
        EXPECT_LT(glm::length(rb->GetVelocity()), 0.02f) << rb->gameObject->name;
        EXPECT_LT(glm::length(rb->GetAngularVelocity()), 0.05f) << rb->gameObject->name;
    }
    EXPECT_LT(c.WorstGap(), 1e-3f);
}

// A bar hanging from a world pivot, let go level: a frictionless swing.
struct Swing {
    float worstGap = 0, highestEnergy = 0, lowestEnergy = 0;  // metres; joules over the start's
    Vec3 end{0};
    Quat turn{1, 0, 0, 0};
};

Swing SwingPendulum(bool planar) {
    Log::SetQuiet(true);
    Chain c(true, 10, planar);
    Rigidbody* rb = c.Bar("Bar", Vec3(0, 2, 0.5f), Vec3(0.1f, 0.1f, 1), 2);
    c.Join(rb, nullptr, Vec3(0, 2, 0));
    const float g = 9.81f;
    auto energy = [&] {
        // About the pivot: the bar's inertia there is m L² / 3 for L = 1 m.
        const float w = glm::length(rb->GetAngularVelocity());
        return rb->mass * g * rb->transform().GetPosition().y + 0.5f * (rb->mass / 3.0f) * w * w;
    };
    c.engine.Frame(0);  // joins the world at rest
    const float start = energy();
    Swing s;
    for (int i = 0; i < 150; ++i) {
        c.Step();
        s.worstGap = std::max(s.worstGap, c.WorstGap());
        s.highestEnergy = std::max(s.highestEnergy, energy() - start);
        s.lowestEnergy = std::min(s.lowestEnergy, energy() - start);
    }
    s.end = rb->transform().GetPosition();
    s.turn = rb->transform().GetRotation();
    return s;
}

TEST(JointTree, PendulumKeepsItsPivotAndItsEnergy) {
    for (bool planar : {false, true}) {
        SCOPED_TRACE(planar ? "planar" : "free");
        Swing s = SwingPendulum(planar);
        const float start = 2 * 9.81f * 2;  // m g h at the start, for scale
        EXPECT_LT(s.worstGap, 2e-3f) << "the bar comes off its pivot";
        EXPECT_LT(s.highestEnergy, 0.02f * start) << "the swing gains energy";
        EXPECT_GT(s.lowestEnergy, -0.1f * start) << "the swing dies away";
        Swing again = SwingPendulum(planar);
        EXPECT_EQ(s.end, again.end) << "the same run gives the same bits";
        EXPECT_EQ(s.turn, again.turn);
    }
}

// A muscle's row keeps its cap inside the exact solve: a bar held level from a world pivot by
// a muscle weaker than its weight sags; a stronger one holds it.
TEST(JointTree, MuscleKeepsItsCap) {
    struct Case {
        float strength;  // N·m; the bar's weight pulls with 2 kg × g × 0.5 m = 9.8 N·m
        bool holds;
    };
    for (const Case& k : {Case{4, false}, Case{60, true}}) {
        SCOPED_TRACE(k.strength);
        Chain c(true, 10, true);
        Rigidbody* rb = c.Bar("Bar", Vec3(0, 2, 0.5f), Vec3(0.1f, 0.1f, 1), 2);
        HingeJoint* h = c.Join(rb, nullptr, Vec3(0, 2, 0));
        h->useSpring = true;
        h->spring = {k.strength, 1, 0};
        for (int i = 0; i < 100; ++i) c.Step();
        const float sag = std::fabs(h->angle());
        if (k.holds) EXPECT_LT(sag, 5) << "the muscle lets the bar fall";
        else EXPECT_GT(sag, 45) << "the muscle pulls harder than its strength";
        EXPECT_LT(c.WorstGap(), 1e-3f);
    }
}

// Joints the tree cannot take (closing a ring of bars, or hanging one chain from the world at
// both ends) stay with the row pass and still hold.
TEST(JointTree, LoopsStillHold) {
    struct Case {
        const char* name;
        bool ring;
    };
    for (const Case& k : {Case{"ring", true}, Case{"hung at both ends", false}}) {
        SCOPED_TRACE(k.name);
        Chain c(true, 20, true);
        Rigidbody* a = c.Bar("A", Vec3(0, 2, -0.25f), Vec3(0.05f, 0.05f, 0.5f), 1);
        Rigidbody* b = c.Bar("B", Vec3(0, 2, 0.25f), Vec3(0.05f, 0.05f, 0.5f), 1);
        c.Join(b, a, Vec3(0, 2, 0));
        if (k.ring) {
            Rigidbody* d = c.Bar("D", Vec3(0, 1.75f, 0.5f), Vec3(0.05f, 0.5f, 0.05f), 1);
            Rigidbody* e = c.Bar("E", Vec3(0, 1.5f, 0), Vec3(0.05f, 0.05f, 1), 1);
            Rigidbody* f = c.Bar("F", Vec3(0, 1.75f, -0.5f), Vec3(0.05f, 0.5f, 0.05f), 1);
            c.Join(d, b, Vec3(0, 2, 0.5f));
            c.Join(e, d, Vec3(0, 1.5f, 0.5f));
            c.Join(f, e, Vec3(0, 1.5f, -0.5f));
            c.Join(a, f, Vec3(0, 2, -0.5f));  // closes the ring
            c.Join(a, nullptr, Vec3(0, 2, -0.5f));
        } else {
            c.Join(a, nullptr, Vec3(0, 2, -0.5f));
            c.Join(b, nullptr, Vec3(0, 2, 0.5f));
        }
        float worst = 0;
        for (int i = 0; i < 100; ++i) {
            c.Step();
            worst = std::max(worst, c.WorstGap());
        }
        EXPECT_LT(worst, 0.02f);
        for (Rigidbody* rb : c.bars) EXPECT_TRUE(std::isfinite(rb->transform().GetPosition().y)) << rb->gameObject->name;
    }
}

// Four bars hung from a world pivot, let go level along z: they whip down, into the floor when
// there is one (its top at y = 0).
struct Whip {
    std::vector<Vec3> at;  // the bars' centres at the end
    float worstGap = 0;
};

Whip WhipChain(int passes, bool settleEarly, bool floor) {
    Log::SetQuiet(true);
    Chain c(true, passes, true);
    c.physics.SetSettleEarly(settleEarly);
    if (floor) {
        GameObject* ground = c.engine.world.CreateObject("Floor");
        ground->transform.SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->size = Vec3(20, 1, 20);
    }
    Rigidbody* above = nullptr;
    for (int i = 0; i < 4; ++i) {
        const float from = 0.3f * static_cast<float>(i);
        Rigidbody* bar = c.Bar("Bar" + std::to_string(i), Vec3(0, 0.8f, from + 0.15f), Vec3(0.05f, 0.05f, 0.3f), 1);
        c.Join(bar, above, Vec3(0, 0.8f, from));
        above = bar;
    }
    Whip w;
    for (int i = 0; i < 100; ++i) {
        c.Step();
        w.worstGap = std::max(w.worstGap, c.WorstGap());
    }
    for (Rigidbody* rb : c.bars) w.at.push_back(rb->transform().GetPosition());
    return w;
}

// A hinged pair of slabs set a little into the floor, so that every step has contacts.
Whip LyingPair(bool settleEarly) {
    Log::SetQuiet(true);
    Chain c(true, 30, true);
    c.physics.SetSettleEarly(settleEarly);
    GameObject* ground = c.engine.world.CreateObject("Floor");
    ground->transform.SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(20, 1, 20);
    Rigidbody* left = c.Bar("Left", Vec3(0, 0.095f, -0.26f), Vec3(0.5f, 0.2f, 0.5f), 3);
    Rigidbody* right = c.Bar("Right", Vec3(0, 0.095f, 0.26f), Vec3(0.5f, 0.2f, 0.5f), 1);
    c.Join(right, left, Vec3(0, 0.095f, 0));
    Whip w;
    for (int i = 0; i < 60; ++i) c.Step();
    for (Rigidbody* rb : c.bars) w.at.push_back(rb->transform().GetPosition());
    return w;
}

// Ending the passes early: alone in the air the chain's passes stop once the tree has settled
// (the later passes, which would only have polished the last bits, are not run) and its joints
// hold as with every pass; with contacts left to the passes the switch changes nothing.
TEST(JointTree, SettledPassesEndEarlyOnlyWithNothingLeft) {
    const Whip air = WhipChain(30, true, false), airAll = WhipChain(30, false, false);
    EXPECT_NE(air.at, airAll.at) << "the passes went on after the tree had settled";
    EXPECT_LT(air.worstGap, 2e-3f) << "the chain comes apart";
    EXPECT_NEAR(air.worstGap, airAll.worstGap, 5e-4f);
    for (size_t i = 0; i < air.at.size(); ++i) EXPECT_LT(glm::length(air.at[i] - airAll.at[i]), 1e-3f) << "bar " << i;
    const Whip ground = WhipChain(30, true, true), groundAll = WhipChain(30, false, true);
    EXPECT_LT(ground.at.back().y, 0.2f) << "the chain never reached the floor";
    EXPECT_LT(ground.worstGap, 2e-3f);
    const Whip lying = LyingPair(true), lyingAll = LyingPair(false);
    EXPECT_EQ(lying.at, lyingAll.at) << "the passes ended with contacts left to solve";
}

TEST(JointTree, SteadyStepDoesNotAllocate) {
    Chain c(true, 10, true);
    GameObject* floor = c.engine.world.CreateObject("Floor");
    floor->transform.SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = Vec3(20, 1, 20);
    Rigidbody* base = c.Bar("Base", Vec3(0, 0.2f, 0), Vec3(0.6f, 0.4f, 0.6f), 5);
    Rigidbody* arm = c.Bar("Arm", Vec3(0, 0.7f, 0), Vec3(0.1f, 0.6f, 0.1f), 1);
    HingeJoint* h = c.Join(arm, base, Vec3(0, 0.4f, 0));
    h->useSpring = true;
    h->spring = {500, 1, 20};
    for (int i = 0; i < 50; ++i) c.Step();
    counting = true;
    for (int i = 0; i < 100; ++i) {
        h->spring.targetPosition = i % 20 < 10 ? 20.0f : -20.0f;  // keeps everything awake
        c.Step();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
