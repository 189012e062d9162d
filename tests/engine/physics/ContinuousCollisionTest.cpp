// Continuous collision: a small body fast enough to cross a thin wall in one step is stopped by
// it when it sweeps, whether the wall is near at the start or only comes near steps later, and
// is not stopped by what it could never hit (a trigger, a layer it ignores) nor without the
// sweep. Sweeps with nothing near their path are left out, so these also hold that leaving
// them out never loses a hit.
#include "PhysicsFixture.h"

using namespace test;

namespace {

struct Shot {
    CollisionDetectionMode mode = CollisionDetectionMode::ContinuousDynamic;
    float wallX = 4.5f;     // the wall's centre, between two steps; the ball starts at x = 0 along +x
    bool wallIsTrigger = false;
    bool ignoreWallLayer = false;
};

// Where the ball is after a second of flight at 60 m/s (3 m a step) toward a wall 2 cm thick.
float BallAfterFlight(const Shot& shot) {
    Log::SetQuiet(true);
    Engine engine{QuietConfig()};
    PhysicsWorld& physics = engine.AddSystem<PhysicsWorld>(engine);
    engine.time.fixedDeltaTime = 0.05;
    GameObject* wall = engine.world.CreateObject("Wall");
    wall->transform.SetPosition(Vec3(shot.wallX, 0, 0));
    wall->layer = 3;
    auto* box = wall->AddComponent<BoxCollider>();
    box->size = Vec3(0.02f, 4, 4);
    box->isTrigger = shot.wallIsTrigger;
    GameObject* ball = engine.world.CreateObject("Ball");
    ball->layer = 4;
    ball->AddComponent<SphereCollider>()->radius = 0.05f;
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->collisionDetectionMode = shot.mode;
    if (shot.ignoreWallLayer) physics.IgnoreLayerCollision(3, 4);
    engine.Frame(0.05);
    rb->SetVelocity(Vec3(60, 0, 0));
    for (int i = 0; i < 20; ++i) engine.Frame(0.05);
    return ball->transform.GetPosition().x;
}

}  // namespace

TEST(ContinuousCollision, AFastBallStopsAtAThinWallOnlyWhenItSweepsAndCanHitIt) {
    struct Case {
        const char* what;
        Shot shot;
        bool stopped;
    } cases[] = {
        {"wall within the second step", {}, true},
        {"wall reached after a dozen steps in the clear", {CollisionDetectionMode::ContinuousDynamic, 40.5f}, true},
        {"no sweep: it tunnels", {CollisionDetectionMode::Discrete}, false},
        {"trigger wall", {CollisionDetectionMode::ContinuousDynamic, 4.5f, true}, false},
        {"ignored layer", {CollisionDetectionMode::ContinuousDynamic, 4.5f, false, true}, false},
    };
    for (const Case& c : cases) {
        const float x = BallAfterFlight(c.shot);
        if (c.stopped) EXPECT_LT(x, c.shot.wallX) << c.what;
        else EXPECT_GT(x, c.shot.wallX + 1) << c.what;
    }
}
