// The UI pieces the developer editor builds on: every object under a point, gradients drawn as
// strips, rows stacked and cells in a grid, and a picture's pixels read bottom row first.
#include <filesystem>
#include <fstream>

#include "UiTestWorld.h"
#include "engine/ui/GradientImage.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/SpritePixels.h"
#include "engine/ui/UiRaycastAll.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

using Groups = UiWorld;

// Unlike UiHit, which gives one object, this collects the whole stack under a point, with a child
// ahead of its parent. Label sits on top but is left out because its raycastTarget is off, and
// Elsewhere is left out because it does not cover the point.
TEST_F(Groups, RaycastAllListsEveryObjectTakingTouchesTopmostFirst) {
    GameObject* canvas = MakeCanvas();
    GameObject* back = MakeImage("Back", canvas, {0, 0}, {400, 400});
    GameObject* front = MakeImage("Front", back, {0, 0}, {100, 100});
    GameObject* label = MakeImage("Label", front, {0, 0}, {50, 50});
    label->GetComponent<Image>()->raycastTarget = false;
    GameObject* elsewhere = MakeImage("Elsewhere", canvas, {300, 0}, {100, 100});
    (void)elsewhere;
    Frame();
    std::vector<GameObject*> hits;
    RaycastAll(ui, At({0, 0}), hits);
    EXPECT_EQ(hits, (std::vector<GameObject*>{front, back}));
    // The same vector is reused: each call replaces the earlier hits, so a point over nothing
    // leaves it empty.
    RaycastAll(ui, At({150, 150}), hits);
    EXPECT_EQ(hits, (std::vector<GameObject*>{back}));
    RaycastAll(ui, At({-500, 0}), hits);
    EXPECT_TRUE(hits.empty());
}

// Each strip takes the colour at its own middle, (i + 0.5) / steps. With four steps the reds are
// 0.125, 0.375, 0.625 and 0.875, so neither end colour appears exactly. These fractions are exact
// in binary, which is why the vectors can be compared without a tolerance.
TEST_F(Groups, GradientStripsRunFromLeftToRightColourAndTakeNoTouches) {
    GameObject* canvas = MakeCanvas();
    GameObject* track = MakeImage("Track", canvas, {0, 0}, {400, 40});
    auto* g = track->AddComponent<GradientImage>();
    g->steps = 4;
    Frame();
    g->SetColors({0, 0, 0, 1}, {1, 0, 0, 1});
    ASSERT_EQ(track->transform.Children().size(), 4u);
    std::vector<float> reds;
    for (GameObject* strip : track->transform.Children()) {
        EXPECT_FALSE(strip->GetComponent<Image>()->raycastTarget);
        reds.push_back(strip->GetComponent<Image>()->color.r);
    }
    EXPECT_EQ(reds, (std::vector<float>{0.125f, 0.375f, 0.625f, 0.875f}));
    // x -150 lies over the leftmost quarter of the track. Were the strips raycast targets, they
    // would cover the track and take its touches.
    EXPECT_EQ(ui.UiHit(At({-150, 0})), track) << "the track itself takes the touch";
}

// Positions are offsets from the top-left, with y negative going down. An inactive row takes
// neither height nor a gap: B starts at 50 + 10 = 60, and the list becomes 50 + 10 + 30 = 90 high.
// Had the hidden row counted, B would sit 80 lower.
TEST_F(Groups, RowsStackFromTheTopAndCellsFillRowsOfColumns) {
    GameObject* canvas = MakeCanvas();
    GameObject* list = MakeRect("List", canvas, {0, 0}, {600, 0});
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    GameObject* a = MakeRect("A", list, {0, 0}, {100, 50});
    GameObject* hidden = MakeRect("Hidden", list, {0, 0}, {100, 70});
    hidden->SetActive(false);
    GameObject* b = MakeRect("B", list, {0, 0}, {100, 30});
    layout->Arrange();
    EXPECT_EQ(a->GetComponent<RectTransform>()->anchoredPosition, Vec2(0, 0));
    EXPECT_EQ(b->GetComponent<RectTransform>()->anchoredPosition, Vec2(0, -60));
    EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->sizeDelta.y, 90);
    EXPECT_FLOAT_EQ(b->GetComponent<RectTransform>()->Size().x, 600) << "rows span the list";

    GameObject* grid = MakeRect("Grid", canvas, {0, 0}, {300, 300});
    auto* cells = grid->AddComponent<GridLayoutGroup>();
    cells->cellSize = {50, 40};
    cells->spacing = {5, 6};
    // A cell's place comes from its index: column i % 2 in steps of 50 + 5 = 55, row i / 2 in
    // steps of 40 + 6 = 46. Item 2 therefore opens the second row at (0, -46). The 1 x 1 size the
    // items are created with is replaced by the cell size.
    cells->columns = 2;
    std::vector<GameObject*> items;
    for (int i = 0; i < 3; ++i) items.push_back(MakeRect("C" + std::to_string(i), grid, {0, 0}, {1, 1}));
    cells->Arrange();
    EXPECT_EQ(items[1]->GetComponent<RectTransform>()->anchoredPosition, Vec2(55, 0));
    EXPECT_EQ(items[2]->GetComponent<RectTransform>()->anchoredPosition, Vec2(0, -46));
    EXPECT_EQ(items[2]->GetComponent<RectTransform>()->sizeDelta, Vec2(50, 40));
}

TEST(SpritePixels, ReadsThePictureBottomRowFirstAndRefusesWhatIsNotAPicture) {
    SpritePixels wheel;
    std::string error;
    ASSERT_TRUE(SpritePixels::Load(std::string(SOMERSAULT_ASSET_DIR) + "/pictures/editor/hue_wheel.png", wheel, &error)) << error;
    EXPECT_EQ(wheel.width, 256);
    EXPECT_EQ(wheel.At(128, 128).a, 0) << "the hole in the middle";
    const Color right = wheel.At(250, 128), top = wheel.At(128, 250);
    EXPECT_GT(right.r, 0.9f) << "hue 0 to the right";
    // The check at the top catches a flipped picture. Read top row first, the same y would give
    // the opposite side of the wheel, hue 0.75, which has no green.
    EXPECT_LT(right.b, 0.2f);
    EXPECT_GT(top.r, 0.4f) << "hue 0.25 at the top: yellow-green";
    EXPECT_GT(top.g, 0.9f);
    EXPECT_EQ(wheel.At(-5, 9999).a, wheel.At(0, 255).a) << "outside points are clamped";

    const auto bad = std::filesystem::temp_directory_path() / "somersault-not-a-png.png";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Load opens the file.
    std::ofstream(bad) << "not a picture";
    SpritePixels none;
    EXPECT_FALSE(SpritePixels::Load(bad.string(), none, &error));
    EXPECT_NE(error.find("somersault-not-a-png.png"), std::string::npos) << "names the file";
    EXPECT_TRUE(none.Empty());
    // Clamping has no pixel to fall back on in an empty picture, so reading one must give a
    // transparent colour instead of indexing into nothing.
    EXPECT_EQ(none.At(0, 0).a, 0);
    std::filesystem::remove(bad);
}

}  // namespace
}  // namespace uitest
