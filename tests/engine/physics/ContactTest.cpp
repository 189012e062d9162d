/*
 * Checks which pairs of colliders meet and what the callbacks then report. Objects carry a
 * ContactLog, which records a callback as an event name and the other object's name; a test steps
 * the world and counts those strings. Later tests switch contacts off by layer, by pair or within
 * a group, and tell from a body's final height whether it was stopped or passed through.
 */
#include <btBulletDynamicsCommon.h>

#include "PhysicsFixture.h"

using namespace test;

namespace {

class Contacts : public PhysicsTest {
protected:
    // A static trigger volume with a log, and a ball falling through it.
    GameObject* Zone() {
        // Spans y from 1.5 to 2.5, and mass 0 leaves it static.
        GameObject* zone = Box("Zone", Vec3(0, 2, 0), Vec3(2, 1, 2), 0);
        zone->GetComponent<Collider>()->isTrigger = true;
        zoneLog = zone->AddComponent<ContactLog>();
        return zone;
    }
    // Null until Zone() has run, so a test calls that first.
    ContactLog* zoneLog = nullptr;
};

TEST_F(Contacts, TriggerEntersOnceStaysAndExitsOnce) {
    Zone();
    GameObject* ball = Ball("Ball", Vec3(0, 3, 0), 0.2f, 1);
    auto* ballLog = ball->AddComponent<ContactLog>();
    Steps(StepsFor(2));
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Ball"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 1);
    // The ball touches the zone while its centre falls from 2.7 to 1.3, about 0.34 s or 17 steps
    // of 0.02 s, so 3 is a loose lower bound.
    EXPECT_GE(zoneLog->Count("TriggerStay:Ball"), 3);
    ASSERT_FALSE(zoneLog->events.empty());
    EXPECT_EQ(zoneLog->events.front(), "TriggerEnter:Ball");
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit:Ball");
    EXPECT_EQ(ballLog->Count("TriggerEnter:Zone"), 1) << "the other side hears it too";
    EXPECT_EQ(ballLog->Count("TriggerExit:Zone"), 1);
    EXPECT_EQ(ballLog->Count("CollisionEnter:Zone"), 0) << "a trigger does not collide";
    EXPECT_LT(ball->transform.GetPosition().y, 1.0f) << "and does not stop the ball";
}

TEST_F(Contacts, CollisionsOfAChildColliderReachTheBodysObjectToo) {
    Floor();
    GameObject* body = Object("Body", Vec3(0, 1, 0));
    body->AddComponent<Rigidbody>();
    auto* bodyLog = body->AddComponent<ContactLog>();
    GameObject* foot = Box("Foot", Vec3(0, 0.8f, 0), Vec3(0.3f, 0.1f, 0.3f), 0, body);
    auto* footLog = foot->AddComponent<ContactLog>();
    auto* floorLog = engine.world.Find("Floor")->AddComponent<ContactLog>();
    Steps(StepsFor(1.5));
    EXPECT_EQ(footLog->Count("CollisionEnter:Floor"), 1);
    EXPECT_EQ(bodyLog->Count("CollisionEnter:Floor"), 1);
    EXPECT_EQ(floorLog->Count("CollisionEnter:Foot"), 1) << "the floor hears the collider, not the body";
    EXPECT_GT(bodyLog->Count("CollisionStay:Floor"), 10);
    const Collision& c = bodyLog->lastCollision;
    EXPECT_EQ(c.collider, engine.world.Find("Floor")->GetComponent<Collider>());
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contactCount(), 0);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1, 1e-3f) << "normals point from the other collider toward this one";
    EXPECT_NEAR(c.GetContact(0).point.y, 0, 0.02f);
    EXPECT_EQ(c.GetContact(0).thisCollider, foot->GetComponent<Collider>());
    EXPECT_GT(c.impulse.y, 0) << "the floor holds the body up";
}

TEST_F(Contacts, ReenablingAColliderFiresEnterAgainWithoutExit) {
    GameObject* zone = Zone();
    GameObject* ball = Ball("Ball", Vec3(0, 2, 0), 0.2f, 1);
    // Without gravity the ball stays inside the zone, so every later enter comes from the
    // switching alone.
    ball->GetComponent<Rigidbody>()->useGravity = false;
    Steps(3);
    ASSERT_EQ(zoneLog->Count("TriggerEnter:Ball"), 1);
    Collider* c = zone->GetComponent<Collider>();
    // Off and on between two steps: no step sees the collider disabled, so comparing one step's
    // contacts with the next would miss the change.
    c->SetEnabled(false);
    c->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Ball"), 2);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 0);
    c->SetEnabled(false);
    Steps(3);
    c->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Ball"), 3) << "also after steps spent disabled";
}

TEST_F(Contacts, ACallbackMayDestroyWhatItTouches) {
    Floor()->AddComponent<ContactLog>()->destroyOtherOnEnter = true;
    Ball("A", Vec3(-1, 0.5f, 0), 0.2f, 1);
    GameObject* b = Ball("B", Vec3(1, 0.5f, 0), 0.2f, 1);
    auto* bLog = b->AddComponent<ContactLog>();
    // The handle turns false once the object is gone, whereas b itself must not be used after the
    // steps.
    Handle<GameObject> hb = b;
    Steps(StepsFor(1));
    EXPECT_FALSE(engine.world.Find("A"));
    EXPECT_FALSE(hb);
    // The destroyed bodies must leave Bullet's world too, not just the scene.
    EXPECT_EQ(physics.Bullet().getNumCollisionObjects(), 1) << "only the floor is left";
    (void)bLog;
}

TEST_F(Contacts, LayersThatIgnoreEachOtherPassThrough) {
    Floor()->layer = 3;
    GameObject* ball = Ball("Ball", Vec3(0, 1, 0), 0.2f, 1);
    ball->layer = 5;
    physics.IgnoreLayerCollision(3, 5);
    Steps(StepsFor(1));
    // A resting ball would be at 0.2; one second of free fall takes it to about -3.9.
    EXPECT_LT(ball->transform.GetPosition().y, -0.5f);
    physics.IgnoreLayerCollision(3, 5, false);
    ball->GetComponent<Rigidbody>()->SetPosition(Vec3(0, 1, 0));
    Steps(StepsFor(1.5));
    EXPECT_NEAR(ball->transform.GetPosition().y, 0.2f, 0.02f);
}

TEST_F(Contacts, IgnoredColliderPairsDoNotTouch) {
    GameObject* lower = Box("Lower", Vec3(0, 0, 0), Vec3(1, 0.2f, 1), 0);
    GameObject* upper = Box("Upper", Vec3(0, 0.5f, 0), Vec3(0.2f), 1);
    physics.IgnoreCollision(*lower->GetComponent<Collider>(), *upper->GetComponent<Collider>());
    Steps(StepsFor(1));
    EXPECT_LT(upper->transform.GetPosition().y, -1);
}

// A group told to ignore itself (as a ragdoll is) passes through itself; letting one pair touch
// again must hold that pair apart while the rest still pass.
TEST_F(Contacts, AGroupThatIgnoresItselfPassesThroughUntilOnePairIsLetBack) {
    GameObject* stack = Object("Stack", Vec3(0));
    GameObject* floor = Box("Floor", Vec3(0, 0, 0), Vec3(2, 0.2f, 2), 0, stack);
    GameObject* middle = Box("Middle", Vec3(0, 0.5f, 0), Vec3(0.4f), 1, stack);
    GameObject* top = Box("Top", Vec3(0, 1.2f, 0), Vec3(0.2f), 1, stack);
    physics.IgnoreCollisionsWithin(*stack);
    // In 0.4 s the middle box falls about 0.8 m, from 0.5 to -0.3; resting on the floor it would
    // stay at 0.1 + 0.2 = 0.3.
    Steps(StepsFor(0.4));
    EXPECT_LT(middle->transform.GetPosition().y, 0.0f) << "the middle box passes the floor";
    for (auto [box, y] : {std::pair{middle, 0.5f}, std::pair{top, 1.2f}}) {
        auto* rb = box->GetComponent<Rigidbody>();
        // Both boxes go back to their starting heights at rest, so the second drop differs from
        // the first only in the pair let back.
        rb->SetPosition(Vec3(0, y, 0));
        rb->SetVelocity(Vec3(0));
    }
    physics.IgnoreCollision(*floor->GetComponent<Collider>(), *middle->GetComponent<Collider>(), false);
    Steps(StepsFor(1.5));
    EXPECT_NEAR(middle->transform.GetPosition().y, 0.3f, 0.03f) << "the middle box rests on the floor";
    // Stopped by the middle box it would rest at 0.6, and by the floor at 0.2.
    EXPECT_LT(top->transform.GetPosition().y, -1.0f) << "the top box still passes both";
}

}  // namespace
