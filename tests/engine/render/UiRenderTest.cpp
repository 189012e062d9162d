// The UI overlay: rectangles with fill, rotation, sprites and draw order, and text with
// alignment, outline and the rasterisation cache.
#include "RenderTestContext.h"

#include "engine/render/TextCache.h"

namespace eng::render::testing {
namespace {

// Draws UI items over a blue frame of 120 by 200 pixels and checks them in the pixels read back,
// then tests the text cache directly. Rect and Text build items from a centre and size in pixels
// with y running downwards; a test changes further fields, draws, and samples points or counts
// columns. The renderer and its text cache outlive each test, so rasterisations are compared as
// differences. TextCacheTest opens a small cache of its own and marks frames with BeginFrame.
UiDraw Rect(glm::vec2 centre, glm::vec2 size, glm::vec4 colour) {
  UiDraw u;
  u.centre = centre;
  u.size = size;
  u.colour = colour;
  return u;
}

// The size is the box that alignment works in, not the size of the glyphs, which comes from
// fontPx.
UiDraw Text(const std::string& text, glm::vec2 centre, glm::vec2 size, TextAlign align) {
  UiDraw u = Rect(centre, size, {1, 1, 1, 1});
  u.kind = UiKind::Text;
  u.text = text;
  u.fontPx = 20;
  u.align = align;
  return u;
}

// Columns of row y whose pixel matches rgb.
int MatchingColumns(const Image& img, int y, glm::ivec3 rgb, int tolerance = 8) {
  int n = 0;
  for (int x = 0; x < img.width; ++x) {
    const std::uint8_t* p = img.At(x, y);
    // The whole condition is a bool added to n, so a column counts once when all three channels
    // match.
    n += std::abs(p[0] - rgb.r) <= tolerance && std::abs(p[1] - rgb.g) <= tolerance &&
         std::abs(p[2] - rgb.b) <= tolerance;
  }
  return n;
}

// Horizontal extent of pixels brighter than the blue background.
std::pair<int, int> TextInk(const Image& img) {
  // With no text drawn the pair stays at width and -1, so first above second means nothing was
  // found. Red alone is enough because the background has none.
  int lo = img.width, hi = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.At(x, y)[0] > 100) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

TEST_F(RenderTest, RectTakesItsColourAndBlendsByAlpha) {
  FrameDesc f = BlankFrame();
  f.ui.push_back(Rect({30, 50}, {20, 20}, {1, 0.5f, 0, 1}));
  f.ui.push_back(Rect({90, 50}, {20, 20}, {1, 1, 1, 0.5f}));
  const Image img = Draw(f);
  EXPECT_TRUE(Near(Px(img, 30, 50), {255, 128, 0}, 2)) << glm::to_string(Px(img, 30, 50));
  EXPECT_TRUE(Near(Px(img, 90, 50), {128, 128, 255}, 2)) << glm::to_string(Px(img, 90, 50));
  EXPECT_EQ(Px(img, 30, 70), glm::ivec4(0, 0, 255, 255)) << "outside the rect";
}

TEST_F(RenderTest, FillAmountKeepsTheLeftPartOfABar) {
  // A 100 px bar from x = 10 to 110; the fill keeps [10, 10 + 100 * fill).
  for (float fill : {1.0f, 0.5f, 0.25f, 0.0f}) {
    FrameDesc f = BlankFrame();
    UiDraw bar = Rect({60, 100}, {100, 10}, {0, 1, 0, 1});
    bar.fillAmount = fill;
    f.ui.push_back(bar);
    const Image img = Draw(f);
    EXPECT_NEAR(MatchingColumns(img, 100, {0, 255, 0}), 100 * fill, 1.0) << "fill " << fill;
    if (fill > 0) {
      // At fill 0.25 the bar covers x 10 to 35; filled from the right it would cover 85 to 110 and
      // miss x = 12.
      EXPECT_TRUE(Near(Px(img, 12, 100), {0, 255, 0})) << "filled from the left, fill " << fill;
    }
  }
}

TEST_F(RenderTest, RotationTurnsARectCounterClockwiseAboutItsCentre) {
  FrameDesc f = BlankFrame();
  UiDraw r = Rect({60, 100}, {80, 10}, {1, 1, 1, 1});
  // The bar covers x 20 to 100 and y 95 to 105; turned, it covers x 55 to 65 and y 60 to 140, so
  // the first sample falls inside and the second outside.
  r.rotationDeg = 90;
  f.ui.push_back(r);
  Image img = Draw(f);
  EXPECT_TRUE(Near(Px(img, 60, 70), {255, 255, 255})) << "now tall";
  EXPECT_EQ(Px(img, 90, 100), glm::ivec4(0, 0, 255, 255)) << "no longer wide";

  // A half-filled bar turned 90 degrees counter-clockwise: its right end swings up, so the
  // filled left part now hangs below the centre.
  f.ui[0].fillAmount = 0.5f;
  img = Draw(f);
  EXPECT_TRUE(Near(Px(img, 60, 125), {255, 255, 255}));
  EXPECT_EQ(Px(img, 60, 75), glm::ivec4(0, 0, 255, 255));
}

TEST_F(RenderTest, LaterItemsDrawOverEarlierOnesAndOverTheScene) {
  FrameDesc f = BlankFrame();
  MeshDraw box;
  box.model = glm::mat4(1.0f);
  box.model[3] = glm::vec4(0, 0, 2, 1);
  box.colour = {0, 1, 0, 1};
  f.meshes.push_back(box);
  f.ui.push_back(Rect({60, 100}, {40, 40}, {1, 0, 0, 1}));
  f.ui.push_back(Rect({60, 100}, {10, 10}, {1, 1, 1, 1}));
  const Image img = Draw(f);
  EXPECT_TRUE(Near(Px(img, 60, 100), {255, 255, 255}));
  // Ten pixels off centre is outside the white square, which ends at 65 and 105, but inside the
  // red one, which must hide the green box.
  EXPECT_TRUE(Near(Px(img, 70, 110), {255, 0, 0}));
}

TEST_F(RenderTest, SpriteSamplesItsTextureAcrossTheRect) {
  const std::uint8_t pixels[8] = {255, 0, 0, 255, 0, 255, 0, 255};  // red | green
  const int tex = renderer_->CreateTextureRGBA(2, 1, pixels);
  ASSERT_GE(tex, 0);
  FrameDesc f = BlankFrame();
  UiDraw r = Rect({60, 100}, {80, 20}, {1, 1, 1, 1});
  r.spriteId = tex;
  f.ui.push_back(r);
  const Image img = Draw(f);
  // The texel centres fall at x 40 and 80; sampling outside them avoids a blend between the two
  // colours.
  EXPECT_TRUE(Near(Px(img, 25, 100), {255, 0, 0}));
  EXPECT_TRUE(Near(Px(img, 95, 100), {0, 255, 0}));
  EXPECT_EQ(renderer_->CreateTextureRGBA(0, 4, pixels), -1);
}

TEST_F(RenderTest, TextSitsWhereItsAlignmentSays) {
  const glm::vec2 centre{60, 100}, box{100, 30};  // box spans x 10..110
  std::pair<int, int> ink[3];
  const TextAlign aligns[3] = {TextAlign::Left, TextAlign::Centre, TextAlign::Right};
  for (int i = 0; i < 3; ++i) {
    FrameDesc f = BlankFrame();
    f.ui.push_back(Text("LEVEL", centre, box, aligns[i]));
    ink[i] = TextInk(Draw(f));
    ASSERT_LT(ink[i].first, ink[i].second) << "text drew nothing";
  }
  EXPECT_NEAR(ink[0].first, 10, 4);
  EXPECT_NEAR((ink[1].first + ink[1].second) / 2.0, 60, 3);
  EXPECT_NEAR(ink[2].second, 110, 4);
}

TEST_F(RenderTest, OutlineSurroundsTheGlyphsInItsOwnColour) {
  FrameDesc f = BlankFrame();
  UiDraw t = Text("O", {60, 100}, {100, 40}, TextAlign::Centre);
  t.fontPx = 40;
  t.colour = {1, 1, 1, 1};
  f.ui.push_back(t);
  // White edges smoothed over blue never turn red, so a count of zero here means later red comes
  // from the outline alone.
  const int plainRed = MatchingColumns(Draw(f), 100, {255, 0, 0}, 40);
  f.ui[0].outlinePx = 3;
  f.ui[0].outlineColour = {1, 0, 0, 1};
  const Image img = Draw(f);
  EXPECT_EQ(plainRed, 0);
  // The ring of an "O" crossed at mid height: outline on both sides of each stroke.
  EXPECT_GE(MatchingColumns(img, 100, {255, 0, 0}, 40), 4);
  EXPECT_GE(MatchingColumns(img, 100, {255, 255, 255}, 40), 2);
}

TEST_F(RenderTest, SameTextEveryFrameIsRasterisedOnce) {
  static int run = 0;  // the renderer is shared: a text of its own keeps the count honest
  FrameDesc f = BlankFrame();
  // A text left over from an earlier run in this process could already be cached at 21 px, and the
  // last check would then see no increase.
  f.ui.push_back(Text("Score " + std::to_string(++run), {60, 100}, {100, 30}, TextAlign::Centre));
  Draw(f);
  const auto before = renderer_->Texts().Rasterisations();
  for (int i = 0; i < 5; ++i) Draw(f);
  EXPECT_EQ(renderer_->Texts().Rasterisations(), before);
  f.ui[0].fontPx = 21;  // a new size is a new entry
  Draw(f);
  EXPECT_EQ(renderer_->Texts().Rasterisations(), before + 1);
}

TEST_F(RenderTest, TextWhoseSizeIsAnimatedReusesAFewTexturesAndKeepsItsDrawnSize) {
  FrameDesc f = BlankFrame();
  f.ui.push_back(Text("Hi", {60, 100}, {120, 80}, TextAlign::Centre));
  const auto before = renderer_->Texts().Rasterisations();
  int widthA = 0, widthB = 0;
  for (int px = 30; px <= 60; ++px) {  // a message growing over 31 frames
    f.ui[0].fontPx = static_cast<float>(px);
    const auto [lo, hi] = TextInk(Draw(f));
    if (px == 30) widthA = hi - lo;
    if (px == 45) widthB = hi - lo;
  }
  // One octave of sizes: a texture per eighth of it, not one per frame.
  EXPECT_LE(renderer_->Texts().Rasterisations() - before, 9u);
  ASSERT_GT(widthA, 0);
  EXPECT_NEAR(static_cast<double>(widthB) / widthA, 1.5, 0.1) << "drawn at its own size, whatever it was rasterised at";
}

TEST(TextRasterSize, IsExactForSmallTextAndNeverFarAboveTheDrawnSize) {
  const std::pair<float, int> exact[] = {{1.0f, 1}, {9.6f, 10}, {20.0f, 20}, {24.4f, 24}, {48.0f, 48}, {96.0f, 96}};
  for (const auto& [px, want] : exact) EXPECT_EQ(TextCache::RasterSize(px), want) << px;
  for (float px = 1.0f; px < 300.0f; px += 0.37f) {
    const int r = TextCache::RasterSize(px);
    // The raster size must not fall below the rounded size, and may exceed the drawn one by about
    // one step: 100 px may give 100 to 110.
    ASSERT_GE(r, static_cast<int>(std::lround(px))) << px;
    ASSERT_LE(r, px * 1.0906f + 1.0f) << px;  // within an eighth of an octave (and rounding)
  }
  EXPECT_LE(TextCache::RasterSize(0.0f), 0);
}

class TextCacheTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_TRUE(cache_.Open(SOMERSAULT_DEFAULT_FONT, 3).ok);
  }
  // Separate from the renderer's cache, so it starts without other tests' texts; it goes with the
  // fixture while the shared window lives on.
  TextCache cache_;
};

TEST_F(TextCacheTest, DropsLeastRecentlyUsedEntriesPastCapacity) {
  for (const char* t : {"a", "b", "c"}) {
    // Each text gets its own frame, because entries used in the current frame are kept past the
    // capacity.
    cache_.BeginFrame();
    ASSERT_NE(cache_.Get(t, 16, 0), nullptr);
  }
  cache_.BeginFrame();
  ASSERT_NE(cache_.Get("a", 16, 0), nullptr);  // refresh "a": "b" is now the oldest
  ASSERT_NE(cache_.Get("d", 16, 0), nullptr);
  EXPECT_EQ(cache_.Size(), 3u);
  const auto rasterised = cache_.Rasterisations();
  cache_.Get("a", 16, 0);
  cache_.Get("c", 16, 0);
  EXPECT_EQ(cache_.Rasterisations(), rasterised) << "a and c survived";
  // Asked for last, since fetching b puts it back and may push another entry out.
  cache_.Get("b", 16, 0);
  EXPECT_EQ(cache_.Rasterisations(), rasterised + 1) << "b was evicted";
}

TEST_F(TextCacheTest, KeepsEverythingUsedInTheCurrentFrame) {
  cache_.BeginFrame();
  const TextCache::Entry* first = cache_.Get("one", 16, 0);
  ASSERT_NE(first, nullptr);
  const GLuint texture = first->fill;
  for (const char* t : {"two", "three", "four", "five"}) ASSERT_NE(cache_.Get(t, 16, 0), nullptr);
  EXPECT_EQ(cache_.Size(), 5u) << "textures queued this frame must stay alive";
  // The pointer was taken before four more lookups, so entries must stay valid while the frame
  // lasts.
  EXPECT_EQ(first->fill, texture);
  // Trimming happens as the new frame begins; first may now refer to a dropped entry and is not
  // used again.
  cache_.BeginFrame();
  EXPECT_EQ(cache_.Size(), 3u);
  EXPECT_EQ(cache_.Get("", 16, 0), nullptr);
}

TEST_F(TextCacheTest, TextsOfAnotherFontAreTheirOwnEntriesAndAnUnknownFontFallsBack) {
  const std::string cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";  // deps/debian-packages.txt
  const int id = cache_.AddFont(cjk);
  ASSERT_EQ(id, 1);
  EXPECT_EQ(cache_.AddFont(cjk), id) << "a font opens once";
  EXPECT_EQ(cache_.AddFont("/no/such/font.ttf"), -1);
  cache_.BeginFrame();
  const auto before = cache_.Rasterisations();
  const TextCache::Entry* plain = cache_.Get("ジャンプ", 32, 0);
  const TextCache::Entry* asian = cache_.Get("ジャンプ", 32, 0, id);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(asian, nullptr);
  EXPECT_NE(plain, asian);
  // Same text, size and outline, yet two rasterisations: the font is part of what identifies an
  // entry.
  EXPECT_EQ(cache_.Rasterisations(), before + 2);
  EXPECT_EQ(cache_.Get("ジャンプ", 32, 0, 2), plain) << "the failed font's id draws with the default";
  // Pointer equality shows that an unknown id shares the default font's entry instead of making a
  // second copy.
  EXPECT_EQ(cache_.Get("ジャンプ", 32, 0, 99), plain);
}

}  // namespace
}  // namespace eng::render::testing
