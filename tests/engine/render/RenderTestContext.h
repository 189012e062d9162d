// One offscreen window and renderer shared by every render test in the process: SDL allows a
// single video driver at a time, and opening it once keeps the suite quick. Tests never skip
// when it cannot open: CI has no display, so a missing offscreen driver must fail loudly.
#pragma once

#include "engine/render/FrameDesc.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace eng::render::testing {

inline constexpr int kWidth = 120;
inline constexpr int kHeight = 200;

struct RenderTestContext {
  Window window;
  Renderer renderer;
  Status status;

  static RenderTestContext& Get() {
    static std::unique_ptr<RenderTestContext> ctx = [] {
      auto c = std::make_unique<RenderTestContext>();
      c->status = c->window.Open(kWidth, kHeight, /*offscreen=*/true);
      if (c->status) c->status = c->renderer.Init(c->window);
      return c;
    }();
    return *ctx;
  }
};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderTestContext& ctx = RenderTestContext::Get();
    ASSERT_TRUE(ctx.status.ok) << "offscreen rendering is unavailable: " << ctx.status.message;
    window_ = &ctx.window;
    renderer_ = &ctx.renderer;
  }

  // A frame with nothing but a flat blue clear colour, camera at the origin looking along +Z,
  // and a light shining straight along +Z so faces towards the camera get exactly their colour.
  static FrameDesc BlankFrame() {
    FrameDesc f;
    f.clearColour = {0, 0, 1, 1};
    f.camera.position = {0, 0, 0};
    f.camera.rotation = glm::quat(1, 0, 0, 0);
    f.camera.fovDeg = 60;
    f.light.direction = {0, 0, 1};
    f.light.colour = {1, 1, 1};
    f.light.intensity = 1;
    f.light.ambient = {0, 0, 0};
    return f;
  }

  Image Draw(const FrameDesc& frame) {
    renderer_->Render(frame);
    Image img;
    Status st = renderer_->ReadPixels(img);
    EXPECT_TRUE(st.ok) << st.message;
    return img;
  }

  static glm::ivec4 Px(const Image& img, int x, int y) {
    const std::uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2], p[3]};
  }

  static bool Near(glm::ivec4 px, glm::ivec3 rgb, int tolerance = 3) {
    return std::abs(px.r - rgb.r) <= tolerance && std::abs(px.g - rgb.g) <= tolerance &&
           std::abs(px.b - rgb.b) <= tolerance;
  }

  Window* window_ = nullptr;
  Renderer* renderer_ = nullptr;
};

}  // namespace eng::render::testing
