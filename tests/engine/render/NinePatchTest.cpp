// The sliced sprite's layout: borders keep their drawn size, edges and centre stretch, and a
// rectangle smaller than its borders shrinks them in proportion instead of overlapping them.
#include "engine/render/NinePatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::render {
namespace {

struct Cut {
  float x[4], y[4];   // cell edges, left to right and top to bottom
  float u[4], v[4];   // texture edges
};

// The cells as their distinct edges, so a case reads as the four cuts on each axis.
Cut CutsOf(const NinePatchCell* cells, int n) {
  Cut c{};
  std::vector<float> xs, ys, us, vs;
  auto add = [](std::vector<float>& list, float value) {
    for (float f : list)
      if (std::abs(f - value) < 1e-4f) return;
    list.push_back(value);
  };
  for (int i = 0; i < n; ++i) {
    add(xs, cells[i].min.x), add(xs, cells[i].max.x), add(ys, cells[i].min.y), add(ys, cells[i].max.y);
    add(us, cells[i].uvMin.x), add(us, cells[i].uvMax.x), add(vs, cells[i].uvMin.y), add(vs, cells[i].uvMax.y);
  }
  for (auto* list : {&xs, &ys, &us, &vs}) std::sort(list->begin(), list->end());
  for (size_t i = 0; i < 4; ++i) {
    c.x[i] = i < xs.size() ? xs[i] : -1;
    c.y[i] = i < ys.size() ? ys[i] : -1;
    c.u[i] = i < us.size() ? us[i] : -1;
    c.v[i] = i < vs.size() ? vs[i] : -1;
  }
  return c;
}

TEST(NinePatch, LayoutKeepsBordersAndStretchesTheMiddleForEverySize) {
  struct Case {
    const char* name;
    glm::vec2 size;
    glm::vec4 border;  // left, top, right, bottom texels of a 96 x 96 sprite
    float scale;
    int cells;
    float x1, x2;  // inner cuts across
    float y1, y2;  // inner cuts down
  };
  const Case cases[] = {
      {"wide button", {600, 160}, {32, 32, 32, 32}, 1.0f, 9, 32, 568, 32, 128},
      {"drawn at half the texels", {600, 160}, {32, 32, 32, 32}, 0.5f, 9, 16, 584, 16, 144},
      {"tall card", {200, 900}, {32, 32, 32, 32}, 2.0f, 9, 64, 136, 64, 836},
      {"uneven borders", {300, 300}, {10, 20, 30, 40}, 1.0f, 9, 10, 270, 20, 260},
      {"exactly two borders wide: no middle column", {64, 200}, {32, 32, 32, 32}, 1.0f, 6, 32, 32, 32, 168},
      {"narrower than two borders: shrunk in proportion", {40, 200}, {32, 32, 32, 32}, 1.0f, 6, 20, 20, 32, 168},
      {"uneven borders shrunk keep their ratio", {40, 40}, {10, 30, 30, 10}, 1.0f, 4, 10, 10, 30, 30},
      {"no borders: one stretched cell", {500, 70}, {0, 0, 0, 0}, 1.0f, 1, 0, 500, 0, 70},
  };
  for (const Case& c : cases) {
    NinePatchCell cells[9];
    const int n = NinePatchLayout(c.size, {96, 96}, c.border, c.scale, cells);
    EXPECT_EQ(n, c.cells) << c.name;
    const Cut cut = CutsOf(cells, n);
    EXPECT_FLOAT_EQ(cut.x[0], 0) << c.name;
    EXPECT_FLOAT_EQ(cut.y[0], 0) << c.name;
    // Every cell together covers the rectangle exactly.
    float area = 0;
    for (int i = 0; i < n; ++i) area += (cells[i].max.x - cells[i].min.x) * (cells[i].max.y - cells[i].min.y);
    EXPECT_NEAR(area, c.size.x * c.size.y, 0.01f) << c.name;
    if (c.cells == 1) {
      EXPECT_FLOAT_EQ(cells[0].max.x, c.size.x) << c.name;
      EXPECT_EQ(cells[0].uvMin, glm::vec2(0, 0)) << c.name;
      EXPECT_EQ(cells[0].uvMax, glm::vec2(1, 1)) << c.name;
      continue;
    }
    EXPECT_FLOAT_EQ(cut.x[1], c.x1) << c.name;
    EXPECT_FLOAT_EQ(cut.y[1], c.y1) << c.name;
    const float lastX = c.x1 == c.x2 ? cut.x[2] : cut.x[3];
    const float lastY = c.y1 == c.y2 ? cut.y[2] : cut.y[3];
    EXPECT_FLOAT_EQ(lastX, c.size.x) << c.name;
    EXPECT_FLOAT_EQ(lastY, c.size.y) << c.name;
    if (c.x1 != c.x2) EXPECT_FLOAT_EQ(cut.x[2], c.x2) << c.name;
    if (c.y1 != c.y2) EXPECT_FLOAT_EQ(cut.y[2], c.y2) << c.name;
    // Texture cuts sit at the borders whatever the drawn size.
    EXPECT_FLOAT_EQ(cut.u[1], c.border.x / 96.0f) << c.name;
    EXPECT_FLOAT_EQ(cut.v[1], c.border.y / 96.0f) << c.name;
  }
}

TEST(NinePatch, DegenerateInputsDrawNothingOrStayInsideTheSprite) {
  NinePatchCell cells[9];
  EXPECT_EQ(NinePatchLayout({0, 100}, {96, 96}, {32, 32, 32, 32}, 1, cells), 0);
  EXPECT_EQ(NinePatchLayout({100, 100}, {0, 96}, {32, 32, 32, 32}, 1, cells), 0);
  // Borders wider than the sprite are cut to it: texture coordinates never leave 0..1 or cross.
  const int n = NinePatchLayout({300, 300}, {96, 96}, {80, 80, 80, 80}, 1, cells);
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; ++i) {
    EXPECT_GE(cells[i].uvMin.x, 0.0f);
    EXPECT_LE(cells[i].uvMax.x, 1.0f);
    EXPECT_LE(cells[i].uvMin.x, cells[i].uvMax.x);
    EXPECT_LE(cells[i].uvMin.y, cells[i].uvMax.y);
  }
}

}  // namespace
}  // namespace eng::render
