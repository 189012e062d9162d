// The 3D pass: camera convention, clear colour, lighting, primitives, models, textures,
// particles and world labels, drawn offscreen and checked pixel by pixel.
#include "RenderTestContext.h"

#include <glm/gtc/matrix_transform.hpp>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace eng::render::testing {
namespace {

// Draws small 3D frames with the shared offscreen renderer and judges them by the pixels read
// back. A drawing test takes BlankFrame, adds meshes, particles, labels or UI items, passes the
// frame to Draw, then either samples single pixels or measures the drawn extent against the clear
// colour with InkOf. At builds a mesh entry whose scale applies before its translation, so the
// position itself is not scaled. ModelFileTest adds temporary model and texture files and deletes
// them after each test.
MeshDraw At(MeshKind kind, glm::vec3 position, glm::vec4 colour, float scale = 1.0f) {
  MeshDraw d;
  d.kind = kind;
  d.model = glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(scale));
  d.colour = colour;
  return d;
}

// Bounding box of the pixels that differ from the clear colour; empty (minX > maxX) if none.
struct Ink {
  // The first matching pixel replaces all four values, and with none maxX stays -1, below minX.
  // The limits are inclusive, so a width is maxX - minX + 1.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  bool Empty() const { return maxX < minX; }
};
Ink InkOf(const Image& img, glm::ivec3 background) {
  Ink ink;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const std::uint8_t* p = img.At(x, y);
      // Sums the differences of the three colour channels, so slight rounding is ignored: {10, 0,
      // 250} against blue gives 15 and is skipped, while a black pixel gives 255 and counts.
      if (std::abs(p[0] - background.r) + std::abs(p[1] - background.g) + std::abs(p[2] - background.b) > 24) {
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y);
        ink.maxY = std::max(ink.maxY, y);
      }
    }
  return ink;
}

TEST_F(RenderTest, RedBoxInFrontShowsOnTheClearColour) {
  FrameDesc f = BlankFrame();
  f.meshes.push_back(At(MeshKind::Box, {0, 0, 4}, {1, 0, 0, 1}));
  const Image img = Draw(f);
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);
  EXPECT_TRUE(Near(Px(img, kWidth / 2, kHeight / 2), {255, 0, 0})) << glm::to_string(Px(img, kWidth / 2, kHeight / 2));
  for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
    EXPECT_EQ(Px(img, x, y), glm::ivec4(0, 0, 255, 255)) << x << "," << y;
}

// Left-handed scene: the camera looks along its +Z with +X to the right and +Y up, and a
// camera rotation turns the view with it.
TEST_F(RenderTest, CameraLooksAlongPlusZWithPlusXRightAndPlusYUp) {
  struct Case {
    const char* name;
    glm::vec3 position;
    glm::quat cameraRotation;
    // The value 4 reaches the default branch, which wants ink on both sides of the centre in both
    // directions.
    int region;  // 0 left half, 1 right half, 2 top half, 3 bottom half, -1 not visible
  };
  const glm::quat none(1, 0, 0, 0);
  // The turn takes the camera's +Z to world +X and its +X to world -Z, which is why a box at z = 2
  // shows on the left.
  const glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // now looks along +X
  const Case cases[] = {
      {"right", {1.2f, 0, 5}, none, 1},
      {"left", {-1.2f, 0, 5}, none, 0},
      {"up", {0, 1.5f, 5}, none, 2},
      {"down", {0, -1.5f, 5}, none, 3},
      {"behind", {0, 0, -5}, none, -1},
      {"yawed camera sees +X ahead", {5, 0, 0}, yaw90, 4},
      {"yawed camera: +Z is to its left", {5, 0, 2}, yaw90, 0},
  };
  for (const Case& c : cases) {
    FrameDesc f = BlankFrame();
    f.camera.rotation = c.cameraRotation;
    // At half scale the box is 0.5 wide, so one centred at x = 1.2 covers 0.95 to 1.45 and stays
    // clear of the centre line.
    f.meshes.push_back(At(MeshKind::Box, c.position, {1, 1, 1, 1}, 0.5f));
    const Ink ink = InkOf(Draw(f), {0, 0, 255});
    const int cx = kWidth / 2, cy = kHeight / 2;
    switch (c.region) {
      case -1: EXPECT_TRUE(ink.Empty()) << c.name; break;
      case 0: EXPECT_LT(ink.maxX, cx) << c.name; break;
      case 1: EXPECT_GT(ink.minX, cx) << c.name; break;
      case 2: EXPECT_LT(ink.maxY, cy) << c.name; break;
      case 3: EXPECT_GT(ink.minY, cy) << c.name; break;
      default: EXPECT_TRUE(ink.minX < cx && ink.maxX > cx && ink.minY < cy && ink.maxY > cy) << c.name;
    }
    // An empty ink would pass the one-sided checks, since maxX is -1 and minX is huge, so
    // visibility is asserted separately.
    if (c.region >= 0) {
      EXPECT_FALSE(ink.Empty()) << c.name;
    }
  }
}

TEST_F(RenderTest, SideFacingTheLightIsBrighterThanTheShadedSide) {
  FrameDesc f = BlankFrame();
  f.light.direction = {1, 0, 0};  // travels to +X: lights the sphere's left side
  f.light.ambient = {0.2f, 0.2f, 0.2f};
  f.meshes.push_back(At(MeshKind::Sphere, {0, 0, 3}, {1, 1, 1, 1}, 1.5f));
  const Image img = Draw(f);
  const Ink ink = InkOf(img, {0, 0, 255});
  ASSERT_FALSE(ink.Empty());
  // Sampling a quarter of the width in from each edge avoids the silhouette, where pixels can mix
  // with the background.
  const int y = kHeight / 2, quarter = (ink.maxX - ink.minX) / 4;
  const glm::ivec4 lit = Px(img, ink.minX + quarter, y), shaded = Px(img, ink.maxX - quarter, y);
  EXPECT_GT(lit.r, shaded.r + 80) << glm::to_string(lit) << " vs " << glm::to_string(shaded);
  // Ambient keeps the far side from going black.
  EXPECT_GT(shaded.r, 25);
}

TEST_F(RenderTest, EveryPrimitiveKindDraws) {
  // The plane is edge-on to this camera and so gets its own view below; a model would need a
  // loaded id.
  for (MeshKind kind : {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder}) {
    FrameDesc f = BlankFrame();
    f.meshes.push_back(At(kind, {0, 0, 5}, {0, 1, 0, 1}));
    EXPECT_TRUE(Near(Px(Draw(f), kWidth / 2, kHeight / 2), {0, 255, 0}, 40)) << static_cast<int>(kind);
  }
  // The plane faces +Y: seen from above it fills the view.
  FrameDesc f = BlankFrame();
  f.camera.position = {0, 3, 0};
  // A quarter turn about +X takes the view direction from +Z to -Y, straight down; the light
  // points the same way so the plane gets its full colour.
  f.camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  f.light.direction = {0, -1, 0};
  f.meshes.push_back(At(MeshKind::Plane, {0, 0, 0}, {1, 1, 0, 1}));
  EXPECT_TRUE(Near(Px(Draw(f), kWidth / 2, kHeight / 2), {255, 255, 0}));
}

TEST_F(RenderTest, CapsuleIsTwiceAsTallAsItIsWide) {
  FrameDesc f = BlankFrame();
  f.light.ambient = {1, 1, 1};
  f.meshes.push_back(At(MeshKind::Capsule, {0, 0, 6}, {1, 1, 1, 1}));
  const Ink ink = InkOf(Draw(f), {0, 0, 255});
  ASSERT_FALSE(ink.Empty());
  const float ratio = static_cast<float>(ink.maxY - ink.minY + 1) / static_cast<float>(ink.maxX - ink.minX + 1);
  EXPECT_NEAR(ratio, 2.0f, 0.2f);
}

TEST_F(RenderTest, TransparentMeshBlendsOverWhatIsBehind) {
  FrameDesc f = BlankFrame();
  f.meshes.push_back(At(MeshKind::Box, {0, 0, 4}, {1, 0, 0, 0.5f}));
  // Half red over blue gives 127.5 in both channels. A second half-transparent layer from the far
  // side of the box would push blue down to about 64, so this also shows that only one layer is
  // blended.
  EXPECT_TRUE(Near(Px(Draw(f), kWidth / 2, kHeight / 2), {128, 0, 128}, 4));
}

TEST_F(RenderTest, MeshTextureTintsTheSurface) {
  const std::uint8_t cyan[4] = {0, 255, 255, 255};
  const int tex = renderer_->CreateTextureRGBA(1, 1, cyan);
  ASSERT_GE(tex, 0);
  FrameDesc f = BlankFrame();
  MeshDraw d = At(MeshKind::Box, {0, 0, 4}, {1, 1, 1, 1});
  d.textureId = tex;
  f.meshes.push_back(d);
  EXPECT_TRUE(Near(Px(Draw(f), kWidth / 2, kHeight / 2), {0, 255, 255}));
}

class ModelFileTest : public RenderTest {
 protected:
  // The temporary stream closes at the end of its statement, so the text is written out before the
  // path is returned for loading.
  std::string Write(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("render_test_" + name);
    std::ofstream(path) << text;
    written_.push_back(path);
    return path.string();
  }
  // Runs even when an ASSERT ends the test early; removing a path that is already gone is not an
  // error.
  void TearDown() override {
    for (const auto& p : written_) std::filesystem::remove(p);
  }
  std::vector<std::filesystem::path> written_;
};

TEST_F(ModelFileTest, ObjQuadDrawsWhereItIsPlaced) {
  // Authored right-handed: counter-clockwise seen from -Z, where our camera stands.
  const std::string path = Write("quad.obj",
                                 "# a quad facing the camera\n"
                                 "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvn 0 0 -1\n"
                                 "f 1//1 4//1 3//1 2//1\n");
  std::string error;
  const int model = renderer_->LoadModelOBJ(path, &error);
  ASSERT_GE(model, 0) << error;
  FrameDesc f = BlankFrame();
  MeshDraw d = At(MeshKind::Model, {0, 0, 4}, {1, 0.5f, 0, 1});
  d.modelId = model;
  f.meshes.push_back(d);
  // Listed as 1, 2, 3, 4 the quad would be a back face here and culling would leave the centre
  // blue.
  EXPECT_TRUE(Near(Px(Draw(f), kWidth / 2, kHeight / 2), {255, 128, 0}, 4));
}

TEST_F(ModelFileTest, LoadErrorsNameTheFile) {
  std::string error;
  EXPECT_EQ(renderer_->LoadModelOBJ("/nonexistent/thing.obj", &error), -1);
  EXPECT_NE(error.find("/nonexistent/thing.obj"), std::string::npos) << error;
  const std::string bad = Write("bad.obj", "v 0 0 0\nv 1 0 0\nf 1 2 7\n");
  EXPECT_EQ(renderer_->LoadModelOBJ(bad, &error), -1);
  EXPECT_NE(error.find(bad + ":3"), std::string::npos) << error;
  EXPECT_EQ(renderer_->LoadTexturePNG("/nonexistent/pic.png", &error), -1);
  EXPECT_NE(error.find("/nonexistent/pic.png"), std::string::npos) << error;
}

TEST_F(ModelFileTest, PngTextureKeepsItsRowsTopFirst) {
  Image pic;
  pic.width = 1;
  pic.height = 2;
  pic.rgba = {255, 0, 0, 255, 0, 255, 0, 255};  // red row above a green row
  // Writing an empty file first registers the path for removal; SavePNGRGB then replaces its
  // contents.
  const std::string path = Write("pic.png", "");
  ASSERT_TRUE(SavePNGRGB(path, pic).ok);
  std::string error;
  const int tex = renderer_->LoadTexturePNG(path, &error);
  ASSERT_GE(tex, 0) << error;
  FrameDesc f = BlankFrame();
  UiDraw& u = f.ui.emplace_back();
  u.centre = {60, 100};
  u.size = {40, 80};
  u.spriteId = tex;
  const Image img = Draw(f);
  // The rectangle spans y 60 to 140, with texel centres at 80 and 120. Samples at 70 and 130 lie
  // beyond them, where filtering between the two rows does not reach.
  EXPECT_TRUE(Near(Px(img, 60, 70), {255, 0, 0})) << glm::to_string(Px(img, 60, 70));
  EXPECT_TRUE(Near(Px(img, 60, 130), {0, 255, 0})) << glm::to_string(Px(img, 60, 130));
}

TEST_F(RenderTest, ParticlesAndWorldLabelsFaceTheCamera) {
  FrameDesc f = BlankFrame();
  ParticleDraw& p = f.particles.emplace_back();
  p.position = {0, 1, 5};
  p.size = 1;
  p.colour = {1, 1, 1, 1};
  Text3DDraw& t = f.texts3d.emplace_back();
  t.position = {0, -1, 5};
  t.text = "+50";
  t.height = 0.8f;
  t.colour = {1, 1, 0, 1};
  // A yawed camera must still see both square on: billboards turn with it.
  f.camera.position = {-5, 0, 5};
  // Looking along +X from x = -5, the camera has both items 5 units ahead. Billboards fixed in the
  // XY plane would be edge-on and vanish.
  f.camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const Image img = Draw(f);
  // Round particle: bright at its centre (upper half), clear at its bounding corners.
  const int cx = kWidth / 2;
  const Ink upper = InkOf(img, {0, 0, 255});
  ASSERT_FALSE(upper.Empty());
  bool particle = false, label = false;
  for (int y = 0; y < kHeight / 2; ++y) particle = particle || Near(Px(img, cx, y), {255, 255, 255}, 10);
  for (int y = kHeight / 2; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) label = label || Near(Px(img, x, y), {255, 255, 0}, 30);
  EXPECT_TRUE(particle);
  EXPECT_TRUE(label);
}

TEST_F(RenderTest, ScreenshotIsAnOpaqueRgbPngOfTheFrame) {
  FrameDesc f = BlankFrame();
  f.clearColour = {0.2f, 0.4f, 0.6f, 0.0f};  // transparent clear must still come out opaque
  UiDraw& u = f.ui.emplace_back();
  u.kind = UiKind::Text;
  u.centre = {60, 100};
  u.size = {120, 40};
  u.text = "Hi";
  u.fontPx = 30;
  const Image frame = Draw(f);
  renderer_->Present();  // the frame stays readable after it is shown

  const std::string path = (std::filesystem::temp_directory_path() / "render_test_shot.png").string();
  std::string error;
  ASSERT_TRUE(renderer_->SaveScreenshotPNG(path, &error)) << error;
  png_image header{};
  // libpng's simplified reader needs a zeroed struct with its version set before the first call.
  header.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&header, path.c_str()));
  EXPECT_EQ(header.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "screenshots carry no alpha channel";
  // Only the header was read, so the image is released by hand instead of by finishing the read.
  png_image_free(&header);
  Image back;
  ASSERT_TRUE(LoadPNG(path, back).ok);
  std::filesystem::remove(path);
  ASSERT_EQ(back.width, frame.width);
  ASSERT_EQ(back.height, frame.height);
  // The file has no alpha, so equality also requires LoadPNG to fill that channel with the frame's
  // values, which the loop below pins at 255.
  EXPECT_EQ(back.rgba, frame.rgba);
  for (size_t i = 3; i < frame.rgba.size(); i += 4) ASSERT_EQ(frame.rgba[i], 255) << "pixel " << i / 4;

  EXPECT_FALSE(renderer_->SaveScreenshotPNG("/nonexistent/dir/shot.png", &error));
  EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace eng::render::testing
