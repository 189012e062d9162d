/*
 * Projects world points through the main camera to the screen and back, which pins down the
 * screen's centre, its axis directions and the depth carried in z.
 */
#include <gtest/gtest.h>

#include "engine/view/Camera.h"

using namespace eng;

TEST(CameraView, ScreenAndWorldPointsRoundTripThroughTheMainCamera) {
    EngineConfig cfg;
    cfg.loadProject = false;
    Engine engine(cfg);
    engine.app.screenWidth = 1080;
    engine.app.screenHeight = 1920;
    GameObject* go = engine.world.CreateObject("cam");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    go->transform.SetPosition({0, 2, -10});
    ASSERT_EQ(Camera::Main(), cam);

    // The unturned camera looks along +Z from z -10, so this point is straight ahead at depth 10.
    Vec3 centre = cam->WorldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(centre.x, 540, 1e-2);
    EXPECT_NEAR(centre.y, 960, 1e-2);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    Vec3 right = cam->WorldToScreenPoint({1, 3, 0});
    EXPECT_GT(right.x, 540) << "+X is screen right";
    EXPECT_GT(right.y, 960) << "+Y is screen up";

    for (Vec3 p : {Vec3(1, 3, 0), Vec3(-2, 0.5f, 4), Vec3(0.3f, 2, 20)}) {
        Vec3 s = cam->WorldToScreenPoint(p);
        // The z from the projection goes back in, as x and y alone only fix a ray.
        Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::length(back - p), 0, 1e-3) << p.x << "," << p.y << "," << p.z;
    }
    Ray r = cam->ScreenPointToRay({540, 960});
    EXPECT_NEAR(r.direction.z, 1, 1e-5);
}
