// The physics takes a collider or body whose transform nobody wrote as where it was, so every
// way of moving an object, or any object above it, must reach the physics before the next step.
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

using namespace test;

namespace {

struct Move {
    const char* name;
    std::function<void(World&, GameObject& grand, GameObject& parent)> apply;
};

// Each moves the static pad two levels down from `grand` (which sits at the origin, the parent
// 2 m along x under it, the pad under the parent).
const Move kMoves[] = {
    {"SetLocalPosition", [](World&, GameObject& g, GameObject&) { g.transform.SetLocalPosition(Vec3(0, 0, 3)); }},
    {"SetPosition", [](World&, GameObject& g, GameObject&) { g.transform.SetPosition(Vec3(1, 0, 1)); }},
    {"Translate", [](World&, GameObject& g, GameObject&) { g.transform.Translate(Vec3(0, 0, -2)); }},
    {"SetLocalRotation", [](World&, GameObject& g, GameObject&) { g.transform.SetLocalRotation(EulerToQuat(Vec3(0, 90, 0))); }},
    {"SetRotation", [](World&, GameObject& g, GameObject&) { g.transform.SetRotation(EulerToQuat(Vec3(0, -90, 0))); }},
    {"SetLocalEulerAngles", [](World&, GameObject& g, GameObject&) { g.transform.SetLocalEulerAngles(Vec3(0, 180, 0)); }},
    {"RotateSelf", [](World&, GameObject& g, GameObject&) { g.transform.Rotate(Vec3(0, 90, 0)); }},
    {"RotateWorld", [](World&, GameObject& g, GameObject&) { g.transform.Rotate(Vec3(0, 1, 0), 90, Space::World); }},
    {"LookAt", [](World&, GameObject& g, GameObject&) { g.transform.LookAt(Vec3(5, 0, 0)); }},
    {"SetLocalScale", [](World&, GameObject& g, GameObject&) { g.transform.SetLocalScale(Vec3(2, 1, 2)); }},
    {"SetParentKeepingLocal",
     [](World& w, GameObject& g, GameObject&) {
         GameObject* holder = w.CreateObject("Holder");
         holder->transform.SetPosition(Vec3(0, 0, 4));
         g.transform.SetParent(holder, false);
     }},
    {"ParentReparentedKeepingLocal",
     [](World& w, GameObject&, GameObject& p) {
         GameObject* holder = w.CreateObject("Holder");
         holder->transform.SetPosition(Vec3(-3, 0, 0));
         p.transform.SetParent(holder, false);
     }},
};

class MovedTransform : public PhysicsTest, public ::testing::WithParamInterface<Move> {};

// A pad of 0.5 m is hit by a ray from above at its place, before and after its ancestors move.
TEST_P(MovedTransform, ReachesStaticCollidersUnderTheMovedObject) {
    GameObject* top = Object("Top", Vec3(0, 0, 0));
    top->transform.SetLocalPosition(Vec3(0.5f, 0, 0));
    GameObject* grand = Object("Grand", Vec3(0, 0, 0), top);
    GameObject* parent = Object("Parent", Vec3(0, 0, 0), grand);
    parent->transform.SetLocalPosition(Vec3(2, 0, 0));
    GameObject* pad = Box("Pad", Vec3(0, 0, 0), Vec3(0.5f, 0.2f, 0.5f), 0, parent);
    pad->transform.SetLocalPosition(Vec3(0, 0, 0));
    Steps(2);
    auto hitAt = [&](const Vec3& p) {
        RaycastHit hit;
        return physics.Raycast(p + Vec3(0, 5, 0), Vec3(0, -1, 0), 10, 0xFFFFFFFFu, hit) && hit.collider &&
               hit.collider->gameObject == pad;
    };
    Vec3 before = pad->transform.GetPosition();
    ASSERT_TRUE(hitAt(before));
    GetParam().apply(engine.world, *grand, *parent);
    Vec3 after = pad->transform.GetPosition();
    ASSERT_GT(glm::length(after - before), 0.5f) << "the case must move the pad off its old place";
    Steps(1);
    EXPECT_TRUE(hitAt(after)) << GetParam().name;
    EXPECT_FALSE(hitAt(before)) << GetParam().name;
}

// A sleeping body under the moved object is moved with it (and woken), velocities kept.
TEST_P(MovedTransform, TeleportsBodiesUnderTheMovedObject) {
    Floor();
    GameObject* top = Object("Top", Vec3(0, 0, 0));
    top->transform.SetLocalPosition(Vec3(0.5f, 0, 0));
    GameObject* grand = Object("Grand", Vec3(0, 0, 0), top);
    GameObject* parent = Object("Parent", Vec3(0, 0, 0), grand);
    parent->transform.SetLocalPosition(Vec3(2, 0, 0));
    GameObject* crate = Box("Crate", Vec3(0, 0, 0), Vec3(0.5f), 1, parent);
    crate->transform.SetLocalPosition(Vec3(0, 2, 0));
    Rigidbody* rb = crate->GetComponent<Rigidbody>();
    rb->useGravity = false;
    Steps(2);
    Vec3 before = crate->transform.GetPosition();
    ASSERT_NEAR(rb->GetPosition().x, before.x, 1e-5f);
    GetParam().apply(engine.world, *grand, *parent);
    Vec3 after = crate->transform.GetPosition();
    ASSERT_GT(glm::length(after - before), 0.5f);
    Steps(1);
    EXPECT_NEAR(glm::length(rb->GetPosition() - after), 0, 1e-4f) << GetParam().name;
    EXPECT_NEAR(glm::length(crate->transform.GetPosition() - after), 0, 1e-4f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Writes, MovedTransform, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<Move>& i) { return std::string(i.param.name); });

// What the physics read of a transform holds exactly while nobody writes it; a write of the same
// values leaves the pose as it was.
TEST(TransformStamp, AnyWriteAboveAnObjectIsSeenAndNothingElse) {
    Engine engine{QuietConfig()};
    GameObject* a = engine.world.CreateObject("A");
    GameObject* b = engine.world.CreateObject("B", a);
    GameObject* c = engine.world.CreateObject("C", b);
    GameObject* other = engine.world.CreateObject("Other");
    uint64_t seen = Transform::StampNow();
    EXPECT_FALSE(c->transform.ChangedSince(seen));
    other->transform.SetLocalPosition(Vec3(1, 0, 0));
    c->transform.GetPosition();
    c->transform.SetSiblingIndex(0);
    EXPECT_FALSE(c->transform.ChangedSince(seen)) << "a write elsewhere, a read or a sibling order change";
    Vec3 p = a->transform.GetLocalPosition();
    a->transform.SetLocalPosition(p);
    EXPECT_TRUE(c->transform.ChangedSince(seen)) << "a write of the same value still counts as a write";
    EXPECT_FALSE(other->transform.ChangedSince(Transform::StampNow()));
}

// A ragdoll's parts are bodies under bodies, each written back under a parent written just
// before it. Every object must then say where its body is, also after the object above them all
// was moved between steps (a portal) and under a part that is held still.
TEST_F(PhysicsTest, BodiesUnderBodiesReadBackWhereTheirBodiesAre) {
    GameObject* root = Object("Root", Vec3(0, 0, 0));
    root->transform.SetLocalScale(Vec3(1.25f));
    root->transform.SetRotation(EulerToQuat(Vec3(0, 30, 10)));
    GameObject* a = Box("A", Vec3(0, 3, 0), Vec3(0.3f, 0.6f, 0.3f), 2, root);
    GameObject* b = Box("B", Vec3(0.1f, 2.2f, 0.1f), Vec3(0.2f, 0.6f, 0.2f), 1, a);
    GameObject* c = Box("C", Vec3(0.2f, 1.4f, 0.3f), Vec3(0.2f, 0.6f, 0.2f), 1, b);
    GameObject* parts[] = {a, b, c};
    for (int i = 0; i < 3; ++i) parts[i]->GetComponent<Rigidbody>()->SetAngularVelocity(Vec3(1.0f + i, -2.0f * i, 3));
    auto expectRead = [&](const char* when) {
        for (GameObject* o : parts) {
            const Rigidbody& rb = *o->GetComponent<Rigidbody>();
            EXPECT_LT(glm::length(o->transform.GetPosition() - rb.GetPosition()), 1e-4f) << o->name << " " << when;
            EXPECT_GT(std::fabs(glm::dot(o->transform.GetRotation(), rb.GetRotation())), 1 - 1e-6f) << o->name << " " << when;
        }
    };
    Steps(5);
    expectRead("tumbling");
    root->transform.SetPosition(Vec3(4, 1, -2));
    root->transform.Rotate(Vec3(0, 1, 0), 40, Space::World);
    Steps(1);
    expectRead("after the object above them moved");
    a->GetComponent<Rigidbody>()->isKinematic = true;
    Steps(5);
    expectRead("under the top part held");
}

}  // namespace
