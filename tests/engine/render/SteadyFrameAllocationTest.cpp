// The frame loop must not allocate once a level runs: rendering the same kind of frame again
// performs no heap allocation in our code (driver-internal malloc is outside operator new).

#include "RenderTestContext.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/AllocationCounter.h"

namespace eng::render::testing {
namespace {

TEST_F(RenderTest, SteadyFramesDoNotAllocate) {
  FrameDesc f = BlankFrame();
  for (int i = 0; i < 40; ++i) {
    MeshDraw& m = f.meshes.emplace_back();
    m.kind = static_cast<MeshKind>(i % 5);
    m.model[3] = glm::vec4(static_cast<float>(i % 7) - 3.0f, static_cast<float>(i / 7) - 2.0f, 8, 1);
    m.colour = {0.5f, 0.5f, 0.5f, i % 4 == 0 ? 0.5f : 1.0f};
  }
  for (int i = 0; i < 200; ++i) f.particles.push_back({{0, 0, 5}, 0.2f, {1, 1, 1, 0.5f}});
  f.texts3d.push_back({{0, 1, 5}, "+100", 0.5f, {1, 1, 0, 1}});
  for (int i = 0; i < 10; ++i) {
    UiDraw& u = f.ui.emplace_back();
    u.centre = {60, 20.0f * static_cast<float>(i)};
    u.size = {50, 10};
    u.fillAmount = 0.1f * static_cast<float>(i);
    u.rotationDeg = 5.0f * static_cast<float>(i);
  }
  UiDraw& label = f.ui.emplace_back();
  label.kind = UiKind::Text;
  label.text = "A label long enough to live on the heap";
  label.outlinePx = 2;
  label.centre = {60, 180};
  label.size = {120, 20};

  // Warm-up grows the reusable buffers (and lets the driver build its shader variants).
  for (int i = 0; i < 3; ++i) {
    renderer_->Render(f);
    renderer_->Present();
  }
  allocations = 0;
  counting = true;
  for (int i = 0; i < 3; ++i) {
    renderer_->Render(f);
    renderer_->Present();
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace eng::render::testing
