// The look of a frame: the shadow map and blob shadows by quality level, the sky gradient,
// the materials' shading models and vertex colours, multisampling as the quality level says,
// sliced sprites and text shadows; drawn offscreen and checked pixel by pixel.
#include "RenderTestContext.h"

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <fstream>
#include <set>

namespace eng::render::testing {
namespace {

MeshDraw At(MeshKind kind, glm::vec3 position, glm::vec4 colour, glm::vec3 scale = glm::vec3(1.0f)) {
  MeshDraw d;
  d.kind = kind;
  d.model = glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
  d.colour = colour;
  return d;
}

int Brightness(glm::ivec4 p) { return p.r + p.g + p.b; }

// A grey floor seen from straight above (+X right, +Z up on screen) with a box hovering over
// its middle, lit from the upper left so its shadow falls 1.5 units to the right.
FrameDesc ShadowScene(ShadowMode mode) {
  FrameDesc f;
  f.clearColour = {0, 0, 1, 1};
  f.camera.position = {0, 6, 0};
  f.camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  f.light.direction = {1, -1, 0};
  f.light.colour = {1, 1, 1};
  f.light.ambient = {0.2f, 0.2f, 0.2f};
  f.quality.shadows = mode;
  f.meshes.push_back(At(MeshKind::Plane, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}));
  f.meshes.push_back(At(MeshKind::Box, {0, 1.5f, 0}, {1, 0, 0, 1}, glm::vec3(0.6f)));
  BlobShadowDraw blob;
  blob.position = {-1.5f, 0, 0};
  blob.radius = 0.6f;
  blob.strength = 0.8f;
  f.blobShadows.push_back(blob);
  return f;
}

TEST_F(RenderTest, ShadowsFollowTheQualityLevel) {
  // Screen columns of world x = -1.5 (under the blob) and x = +1.5 (under the box's shadow).
  const int left = 60 - 43, right = 60 + 43, y = kHeight / 2;
  struct Case {
    ShadowMode mode;
    bool mapShadow, blob;
  };
  const Image off = Draw(ShadowScene(ShadowMode::Off));
  const int plain = Brightness(Px(off, right, y));
  EXPECT_NEAR(Brightness(Px(off, left, y)), plain, 6) << "no shadow at all when off";
  for (const Case& c : {Case{ShadowMode::Map, true, false}, Case{ShadowMode::Blob, false, true}}) {
    const Image img = Draw(ShadowScene(c.mode));
    const int underBox = Brightness(Px(img, right, y)), underBlob = Brightness(Px(img, left, y));
    if (c.mapShadow) EXPECT_LT(underBox, plain - 90) << "the box's shadow on the floor";
    else EXPECT_NEAR(underBox, plain, 6) << "no shadow map at blob quality";
    if (c.blob) EXPECT_LT(underBlob, plain - 120) << "the blob darkens the floor";
    else EXPECT_NEAR(underBlob, plain, 6) << "blobs only at blob quality";
    // Floor away from both stays lit.
    EXPECT_NEAR(Brightness(Px(img, 60, 20)), Brightness(Px(off, 60, 20)), 6);
  }
}

TEST_F(RenderTest, SkyRunsFromGroundThroughHorizonToTop) {
  FrameDesc f = BlankFrame();
  f.sky.enabled = true;
  f.sky.top = {0, 0, 1};
  f.sky.horizon = {1, 1, 1};
  f.sky.ground = {0, 1, 0};
  const Image img = Draw(f);
  const glm::ivec4 top = Px(img, kWidth / 2, 0), mid = Px(img, kWidth / 2, kHeight / 2),
                   bottom = Px(img, kWidth / 2, kHeight - 1);
  EXPECT_GT(top.b, top.r + 60) << glm::to_string(top);
  EXPECT_GT(bottom.g, bottom.r + 60) << glm::to_string(bottom);
  EXPECT_GT(mid.r, 220) << glm::to_string(mid);
  EXPECT_GT(mid.g, 220) << glm::to_string(mid);
  // Without a sky the flat clear colour stays.
  f.sky.enabled = false;
  EXPECT_EQ(Px(Draw(f), kWidth / 2, 0), glm::ivec4(0, 0, 255, 255));
}

TEST_F(RenderTest, ShadingModelsShapeTheLightAcrossASphere) {
  // A sphere lit from the left; the red channel along its middle row, inside its edges.
  auto row = [&](Shading shading, std::set<int>* levels) {
    FrameDesc f = BlankFrame();
    f.quality.antialias = false;
    f.quality.shadows = ShadowMode::Off;
    f.light.direction = {1, 0, 0.3f};
    f.light.ambient = {0.1f, 0.1f, 0.1f};
    MeshDraw d = At(MeshKind::Sphere, {0, 0, 3}, {1, 0, 0, 1}, glm::vec3(1.6f));
    d.material.shading = shading;
    d.material.rimStrength = 0;
    d.material.toonBands = 3;
    d.material.wrap = 0.8f;
    f.meshes.push_back(d);
    const Image img = Draw(f);
    int lo = kWidth, hi = -1;
    for (int x = 0; x < kWidth; ++x)
      if (img.At(x, kHeight / 2)[2] < 128) lo = std::min(lo, x), hi = std::max(hi, x);
    std::vector<int> reds;
    for (int x = lo + 3; x <= hi - 3; ++x) {
      reds.push_back(img.At(x, kHeight / 2)[0]);
      if (levels) levels->insert(img.At(x, kHeight / 2)[0] / 4);
    }
    return reds;
  };
  std::set<int> lambertLevels, toonLevels;
  const std::vector<int> lambert = row(Shading::Lambert, &lambertLevels);
  const std::vector<int> toon = row(Shading::Toon, &toonLevels);
  const std::vector<int> wrap = row(Shading::Wrap, nullptr);
  const std::vector<int> unlit = row(Shading::Unlit, nullptr);
  ASSERT_GT(lambert.size(), 30u);
  EXPECT_GE(lambertLevels.size(), 12u) << "Lambert is a smooth ramp";
  EXPECT_LE(toonLevels.size(), 5u) << "toon light comes in a few flat steps";
  // Wrapped light reaches further round: the far side is brighter than Lambert's.
  EXPECT_GT(wrap[wrap.size() * 3 / 4], lambert[lambert.size() * 3 / 4] + 30);
  for (int r : unlit) EXPECT_GE(r, 250) << "unlit shows its colour whatever the light";
}

TEST_F(RenderTest, VertexColoursMultiplyTheMaterialColour) {
  const std::string path = (std::filesystem::temp_directory_path() / "look-vertex-colour.obj").string();
  {
    std::ofstream out(path);
    out << "v -2 -2 0 1 0 0\nv 2 -2 0 1 0 0\nv 0 2 0 1 0 0\nf 1 3 2\nf 1 2 3\n";
  }
  const int model = renderer_->LoadModelOBJ(path);
  ASSERT_GE(model, 0);
  FrameDesc f = BlankFrame();
  MeshDraw d = At(MeshKind::Model, {0, 0, 5}, {1, 1, 0, 1});  // yellow times red vertices
  d.modelId = model;
  d.material.shading = Shading::Unlit;
  f.meshes.push_back(d);
  EXPECT_TRUE(Near(Px(Draw(f), kWidth / 2, kHeight / 2), {255, 0, 0}, 3)) << glm::to_string(Px(Draw(f), kWidth / 2, kHeight / 2));
  std::filesystem::remove(path);
}

TEST_F(RenderTest, AntialiasingSoftensEdgesOnlyWhenTheQualityLevelAllowsIt) {
  auto edgeShades = [&](bool antialias) {
    FrameDesc f = BlankFrame();
    f.quality.antialias = antialias;
    f.quality.shadows = ShadowMode::Off;
    MeshDraw d = At(MeshKind::Box, {0, 0, 4}, {1, 0, 0, 1}, glm::vec3(1.5f));
    d.model = glm::rotate(d.model, glm::radians(25.0f), glm::vec3(0, 0, 1));
    d.material.shading = Shading::Unlit;
    f.meshes.push_back(d);
    const Image img = Draw(f);
    int between = 0;  // neither the red face nor the blue background
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const std::uint8_t* p = img.At(x, y);
        between += p[0] > 40 && p[0] < 215;
      }
    return between;
  };
  EXPECT_EQ(edgeShades(false), 0) << "hard edges without multisampling";
  EXPECT_GT(edgeShades(true), 20) << "blended edge pixels with it";
}

TEST_F(RenderTest, SlicedSpriteKeepsItsBordersAndStretchesItsMiddle) {
  // 8 x 8: a red frame two texels wide round a green middle.
  std::vector<std::uint8_t> px(8 * 8 * 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool frame = x < 2 || y < 2 || x > 5 || y > 5;
      std::uint8_t* p = &px[static_cast<size_t>((y * 8 + x) * 4)];
      p[0] = frame ? 255 : 0, p[1] = frame ? 0 : 255, p[2] = 0, p[3] = 255;
    }
  const int sprite = renderer_->CreateTextureRGBA(8, 8, px.data());
  ASSERT_GE(sprite, 0);
  auto draw = [&](bool sliced) {
    FrameDesc f = BlankFrame();
    UiDraw u;
    u.centre = {60, 100};
    u.size = {100, 60};
    u.spriteId = sprite;
    if (sliced) {
      u.border = {2, 2, 2, 2};
      u.borderScale = 4;  // the frame is drawn 8 pixels wide
    }
    f.ui.push_back(u);
    return Draw(f);
  };
  const Image sliced = draw(true), stretched = draw(false);
  // 3 pixels in from the left edge: frame in both; 20 in: the middle only when sliced.
  EXPECT_TRUE(Near(Px(sliced, 13, 100), {255, 0, 0}, 30)) << glm::to_string(Px(sliced, 13, 100));
  EXPECT_TRUE(Near(Px(sliced, 30, 100), {0, 255, 0}, 30)) << glm::to_string(Px(sliced, 30, 100));
  EXPECT_TRUE(Near(Px(stretched, 16, 100), {255, 0, 0}, 30)) << glm::to_string(Px(stretched, 16, 100));
  EXPECT_TRUE(Near(Px(sliced, 60, 73), {255, 0, 0}, 30)) << "the top border keeps its height";
}

TEST_F(RenderTest, TextShadowFallsBelowAndRightOfTheGlyphs) {
  auto dark = [&](bool shadow) {
    FrameDesc f = BlankFrame();
    UiDraw u;
    u.kind = UiKind::Text;
    u.centre = {60, 100};
    u.size = {110, 40};
    u.text = "HI";
    u.fontPx = 30;
    if (shadow) {
      u.shadowColour = {0, 0, 0, 1};
      u.shadowOffset = {4, 4};
    }
    f.ui.push_back(u);
    const Image img = Draw(f);
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) n += img.At(x, y)[2] < 60;
    return n;
  };
  EXPECT_EQ(dark(false), 0);
  EXPECT_GT(dark(true), 20);
}

}  // namespace
}  // namespace eng::render::testing
