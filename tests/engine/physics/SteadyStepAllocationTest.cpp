// Stepping a running scene must not allocate: contact lists, event snapshots and query results
// reuse their buffers. Bullet allocates through its own malloc-based allocator, outside this
// count; what is counted is our code.

#include <atomic>
#include <cstdlib>
#include <new>

#include "PhysicsFixture.h"

#include "support/AllocationCounter.h"

using namespace test;

namespace {

// Counts contact events and probes the floor every step, as foot detectors do.
class Prober : public Component {
    ENG_COMPONENT(Prober, Component)
public:
    int events = 0;
    std::vector<Collider*> overlaps;
    void FixedUpdate() override {
        RaycastHit hit;
        if (Physics::Raycast(transform().GetPosition(), Vec3(0, -1, 0), 2, Layers::kEverything, hit)) ++events;
        Physics::SphereCast(transform().GetPosition(), 0.05f, Vec3(0, -1, 0), hit, 2);
        Physics::OverlapBox(transform().GetPosition(), Vec3(0.5f), Quat(1, 0, 0, 0), Layers::kEverything, overlaps);
    }
    void OnTriggerStay(Collider&) override { ++events; }
    void OnCollisionStay(const Collision& c) override { events += c.contactCount(); }
};

class SteadyStep : public PhysicsTest, public ::testing::WithParamInterface<int> {};

// Bullet's own step, and substeps inside one Bullet step.
TEST_P(SteadyStep, DoesNotAllocate) {
    physics.SetInnerSubsteps(GetParam());
    Floor();
    GameObject* zone = Box("Zone", Vec3(0, 0.5f, 0), Vec3(3, 1, 3), 0);
    zone->GetComponent<Collider>()->isTrigger = true;
    GameObject* base = Box("Base", Vec3(0, 0.2f, 0), Vec3(0.6f, 0.4f, 0.6f), 5);
    GameObject* arm = Box("Arm", Vec3(0, 0.7f, 0), Vec3(0.1f, 0.6f, 0.1f), 1);
    auto* h = arm->AddComponent<HingeJoint>();
    h->connectedBody = base->GetComponent<Rigidbody>();
    h->anchor = Vec3(0, -0.3f, 0);
    h->useSpring = true;
    h->spring = {500, 1, 20};
    auto* prober = base->AddComponent<Prober>();
    Steps(StepsFor(1));
    counting = true;
    for (int i = 0; i < 100; ++i) {
        h->spring.targetPosition = i % 20 < 10 ? 20.0f : -20.0f;  // keeps everything awake
        Steps(1);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(prober->events, 100);
}

INSTANTIATE_TEST_SUITE_P(Steps, SteadyStep, ::testing::Values(1, 4));

}  // namespace
