// Which draws the renderer may skip: bounding spheres against a camera's frustum (CPU only).
#include "engine/render/Frustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace eng::render {
namespace {

// The renderer's camera: left-handed, looking down +z from the origin, depth in [-w, w].
glm::mat4 Perspective() { return glm::perspectiveLH_NO(glm::radians(60.0f), 0.5625f, 0.3f, 100.0f); }

TEST(Frustum, KeepsWhatTouchesTheViewAndSkipsWhatLiesWhollyOutside) {
  struct Case {
    const char* what;
    glm::vec3 centre;
    float radius;
    bool shows;
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, 0.5f, true},
      {"behind the camera", {0, 0, -5}, 1.0f, false},
      {"behind but reaching past the near plane", {0, 0, -0.5f}, 1.0f, true},
      {"far off to the right", {40, 0, 10}, 1.0f, false},
      {"its edge just inside the left side", {-4.0f, 0, 10}, 2.0f, true},
      {"above the top", {0, 30, 10}, 1.0f, false},
      {"beyond the far plane", {0, 0, 110}, 5.0f, false},
      {"straddling the far plane", {0, 0, 102}, 5.0f, true},
      {"unknown bounds", {0, 0, -50}, -1.0f, true},
  };
  const Frustum view(Perspective());
  for (const Case& c : cases) EXPECT_EQ(view.MayShow({c.centre, c.radius}), c.shows) << c.what;
}

TEST(Frustum, WorksForAnOrthographicLightAndAMovedCamera) {
  const glm::mat4 light = glm::orthoLH_NO(-10.0f, 10.0f, -10.0f, 10.0f, -20.0f, 20.0f);
  const Frustum box(light);
  EXPECT_TRUE(box.MayShow({{9, 9, 0}, 0.5f}));
  EXPECT_FALSE(box.MayShow({{12, 0, 0}, 1.0f}));
  EXPECT_FALSE(box.MayShow({{0, 0, 25}, 1.0f}));

  // The camera stands 50 m down the course: what it passed is behind it.
  const glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.0f), glm::vec3(0, 2, 50)));
  const Frustum moved(Perspective() * view);
  EXPECT_TRUE(moved.MayShow({{0, 2, 60}, 1.0f}));
  EXPECT_FALSE(moved.MayShow({{0, 2, 10}, 1.0f}));
}

TEST(Frustum, BoundsFollowTheMeshAndItsScale) {
  const BoundingSphere box = BoundsOf(MakeBox());
  EXPECT_NEAR(glm::length(box.centre), 0.0f, 1e-5f);
  EXPECT_NEAR(box.radius, std::sqrt(0.75f), 1e-4f);
  EXPECT_LT(BoundsOf(MeshData{}).radius, 0.0f) << "an empty mesh has no bounds and is never skipped";

  // A long thin plank: stretched along x, its sphere must reach its far end.
  const glm::mat4 plank = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0)), glm::vec3(8, 0.2f, 1));
  const BoundingSphere world = Transformed(box, plank);
  EXPECT_NEAR(world.centre.x, 3.0f, 1e-5f);
  EXPECT_GE(world.radius, 4.0f);
}

}  // namespace
}  // namespace eng::render
