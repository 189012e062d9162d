/*
 * Lays out a few boxes or a mesh plane at round coordinates and checks what a ray, a swept sphere
 * or an overlap volume reports, so the expected distances can be worked out by hand. Some queries
 * go through the static Physics calls, others straight to the fixture's physics object. A
 * RaycastHit is reused within a test and read only after a cast that returned true.
 */
#include "PhysicsFixture.h"

using namespace test;

namespace {

class Queries : public PhysicsTest {};

TEST_F(Queries, RaycastIgnoresLayersOutsideItsMask) {
    GameObject* nearBox = Box("Near", Vec3(0, 0, 5), Vec3(1), 0);
    nearBox->layer = 8;
    Box("Far", Vec3(0, 0, 10), Vec3(1), 0);
    GameObject* zone = Box("Zone", Vec3(0, 0, 2), Vec3(1), 0);
    zone->GetComponent<Collider>()->isTrigger = true;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, Layers::kEverything, hit));
    EXPECT_EQ(hit.collider->gameObject, nearBox) << "triggers are not hit by default";
    // The box is 1 deep and centred at z = 5, so its near face is at 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);

    // Clearing bit 8 hides the near box, and the ray goes on to the one behind it.
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, ~(1u << 8), hit));
    EXPECT_EQ(hit.gameObject()->name, "Far");
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, 1u << 4, hit));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 4.4f, Layers::kEverything, hit)) << "too short";

    // With triggers included the zone wins: its face at z = 1.5 is nearer than the box's at 4.5.
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 100, Layers::kEverything, hit, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject(), zone);
}

TEST_F(Queries, RaycastNamesTheChildColliderOfACompoundBody) {
    GameObject* body = Object("Body", Vec3(0, 0, 0));
    Rigidbody* rb = body->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    Box("A", Vec3(-1, 0, 0), Vec3(0.5f), 0, body);
    GameObject* b = Box("B", Vec3(1, 0, 0), Vec3(0.5f), 0, body);
    b->layer = 6;
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vec3(1, 5, 0), Vec3(0, -1, 0), 10, Layers::kEverything, hit));
    EXPECT_EQ(hit.collider->gameObject, b);
    EXPECT_EQ(hit.rigidbody, rb);
    // At x = 1 the ray meets B alone, since A ends at x = -0.75, so masking B's layer leaves
    // nothing to hit.
    EXPECT_FALSE(physics.Raycast(Vec3(1, 5, 0), Vec3(0, -1, 0), 10, ~(1u << 6), hit)) << "layers count per collider";
}

// A body whose parts are all on masked layers (a ragdoll casting from inside itself) is passed
// through, whatever it holds, and what lies beyond it is hit.
TEST_F(Queries, RaycastPassesThroughABodyItCannotSee) {
    Box("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), 0);
    GameObject* body = Object("Body", Vec3(0, 2, 0));
    body->AddComponent<Rigidbody>()->isKinematic = true;
    for (float x : {-0.2f, 0.2f}) Box("Part", Vec3(x, 2, 0), Vec3(0.5f), 0, body)->layer = 9;
    RaycastHit hit;
    // The full mask shows that the body does stand in the way of the masked casts below.
    ASSERT_TRUE(physics.Raycast(Vec3(0.2f, 5, 0), Vec3(0, -1, 0), 10, Layers::kEverything, hit));
    EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>());
    ASSERT_TRUE(physics.Raycast(Vec3(0.2f, 5, 0), Vec3(0, -1, 0), 10, ~(1u << 9), hit));
    EXPECT_EQ(hit.gameObject()->name, "Floor");
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    ASSERT_TRUE(physics.SphereCast(Vec3(0.2f, 5, 0), 0.1f, Vec3(0, -1, 0), 10, ~(1u << 9), hit));
    EXPECT_EQ(hit.gameObject()->name, "Floor");
}

TEST_F(Queries, SphereCastFindsAThinPadARayMisses) {
    GameObject* pad = Box("Pad", Vec3(0.3f, 0, 0), Vec3(0.4f, 0.02f, 0.4f), 0);
    RaycastHit hit;
    // The pad starts at x = 0.1, so a ray at 0.05 misses it while a sphere of radius 0.1 overlaps
    // its edge.
    EXPECT_FALSE(Physics::Raycast(Vec3(0.05f, 2, 0), Vec3(0, -1, 0), 5, Layers::kEverything, hit));
    ASSERT_TRUE(Physics::SphereCast(Vec3(0.05f, 2, 0), 0.1f, Vec3(0, -1, 0), hit, 5));
    EXPECT_EQ(hit.gameObject(), pad);
    // The sphere meets the pad's top edge at x = 0.1, its centre sqrt(0.1² − 0.05²) above the top.
    EXPECT_NEAR(hit.distance, 2 - 0.01f - std::sqrt(0.01f - 0.0025f), 0.01f);
    EXPECT_FALSE(Physics::SphereCast(Vec3(0.05f, 2, 0), 0.1f, Vec3(0, -1, 0), hit, 5, ~1u));
}

TEST_F(Queries, OverlapBoxListsEachColliderOnceWithinTheMask) {
    Box("A", Vec3(0, 0, 0), Vec3(1), 0);
    GameObject* b = Box("B", Vec3(1.2f, 0, 0), Vec3(1), 0);
    b->layer = 2;
    Box("Far", Vec3(5, 0, 0), Vec3(1), 0);
    std::vector<Collider*> found;
    // A ends at x = 0.5 and B starts at 0.7, so a box centred at 0.6 reaches both; Far starts at
    // 4.5.
    EXPECT_EQ(Physics::OverlapBox(Vec3(0.6f, 0, 0), Vec3(0.5f), Quat(1, 0, 0, 0), Layers::kEverything, found), 2);
    EXPECT_EQ(Physics::OverlapBox(Vec3(0.6f, 0, 0), Vec3(0.5f), Quat(1, 0, 0, 0), 1u, found), 1);
    EXPECT_EQ(found.at(0)->gameObject->name, "A");
    EXPECT_EQ(physics.OverlapSphere(Vec3(5, 0, 0), 0.2f, Layers::kEverything, found), 1);
}

TEST_F(Queries, AMeshColliderIsHitOnItsTriangles) {
    GameObject* ground = Object("Ground", Vec3(0, -1, 0));
    ground->AddComponent<MeshCollider>();  // the 10 x 10 plane
    RaycastHit hit;
    // The plane reaches 5 each way from its centre, so x = z = 4 is on it and x = 6 is off.
    ASSERT_TRUE(Physics::Raycast(Vec3(4, 3, 4), Vec3(0, -1, 0), hit, 10));
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vec3(6, 3, 0), Vec3(0, -1, 0), hit, 10)) << "off the plane's edge";

    std::vector<Vec3> v;
    std::vector<int> t;
    std::string err;
    // OBJ indices count from 1 and the list from 0; the fan keeps the first corner, giving 0,1,2
    // and 0,2,3.
    EXPECT_TRUE(MeshCollider::ParseObj("v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nf 1/1 2/2 3/3 4/4\n", v, t, &err));
    EXPECT_EQ(t, (std::vector<int>{0, 1, 2, 0, 2, 3})) << "a quad fans into two triangles";
    // The face names vertices 2 and 3 when just one exists, and the error must point to the face's
    // line.
    EXPECT_FALSE(MeshCollider::ParseObj("v 0 0 0\nf 1 2 3\n", v, t, &err));
    EXPECT_NE(err.find("line 2"), std::string::npos);
}

}  // namespace
