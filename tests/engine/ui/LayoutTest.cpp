// Anchors, pivot, size, scale and rotation to screen rectangles, the canvas scaler, and the
// Transform staying in step with anchoredPosition.
#include "UiTestWorld.h"

namespace uitest {
namespace {

// One layout and the screen rectangle it must give. Position is the anchoredPosition. Size is
// added to the span between the anchors, so it is the full size only where the anchors meet: on a
// 1080 px wide stretch, -40 gives 1040. For a rotated rect the expected values are the upright box
// around it.
struct RectCase {
    const char* what;
    int screenW, screenH;
    float match;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec2 scale;
    float rotation;
    Vec2 expectMin, expectSize;  // screen pixels
};

// Offsets and sizes are in canvas units, which the canvas scale turns into pixels. Matching height
// on a 2340 px screen gives 2340 / 1920 = 1.21875, so 100 units become 121.875 px, half of it on
// each side of the centre. Matching width on a 1440 px screen gives 1440 / 1080, so 100 units
// become 133.33 px while the stretched width is simply the screen's. The bar across the top has
// its upper edge at 1920 - 30 = 1890 and is 120 high, hence y 1770.
const RectCase kRectCases[] = {
    {"centred", 1080, 1920, 0, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {1, 1}, 0, {490, 910}, {100, 100}},
    {"bottom-left corner", 1080, 1920, 0, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}, {1, 1}, 0, {10, 20}, {200, 50}},
    {"stretched with margins", 1080, 1920, 0, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {1, 1}, 0, {20, 20}, {1040, 1880}},
    {"top-right inset", 1080, 1920, 0, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1, 1}, 0, {970, 1860}, {100, 50}},
    {"stretched across the top", 1080, 1920, 0, {0, 1}, {1, 1}, {.5f, 1}, {0, -30}, {0, 120}, {1, 1}, 0, {0, 1770}, {1080, 120}},
    {"scaled about a centred pivot", 1080, 1920, 0, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {2, 2}, 0, {440, 860}, {200, 200}},
    {"scaled about a corner pivot", 1080, 1920, 0, {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 100}, {2, 3}, 0, {540, 960}, {200, 300}},
    {"rotated a quarter turn", 1080, 1920, 0, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {1, 1}, 90, {490, 860}, {100, 200}},
    {"half-size screen", 540, 960, 0, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {200, 100}, {1, 1}, 0, {50, 100}, {100, 50}},
    {"taller screen matching width", 1080, 2340, 0, {.5f, 1}, {.5f, 1}, {.5f, 1}, {0, 0}, {100, 100}, {1, 1}, 0, {490, 2240}, {100, 100}},
    {"taller screen matching height", 1080, 2340, 1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {1, 1}, 0,
     {540 - 60.9375f, 1170 - 60.9375f}, {121.875f, 121.875f}},
    {"wider screen stretched", 1440, 1920, 0, {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 100}, {1, 1}, 0, {0, 0}, {1440, 133.3333f}},
};

class RectLayout : public UiWorld, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectLayout, LandsOnTheExpectedScreenRect) {
    const RectCase& c = GetParam();
    // The screen size is set before the canvas is made, so the whole layout is built for the
    // screen of this case.
    engine.app.screenWidth = c.screenW;
    engine.app.screenHeight = c.screenH;
    GameObject* canvas = MakeCanvas();
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = c.match;
    GameObject* go = MakeRect("R", canvas, c.position, c.size);
    auto* rt = go->GetComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    go->transform.SetLocalScale({c.scale.x, c.scale.y, 1});
    go->transform.SetLocalEulerAngles({0, 0, c.rotation});

    const UiRect r = rt->ScreenRect();
    EXPECT_NEAR(r.min.x, c.expectMin.x, 0.01f);
    EXPECT_NEAR(r.min.y, c.expectMin.y, 0.01f);
    EXPECT_NEAR(r.size.x, c.expectSize.x, 0.01f);
    EXPECT_NEAR(r.size.y, c.expectSize.y, 0.01f);
    // The pivot's world position is its screen pixel, so tweens that move objects move UI too.
    const Vec2 pivotOnScreen = r.min + r.size * c.pivot;
    // Rotated cases are skipped because the box around a turned rect no longer has the pivot at
    // the same fraction of its size.
    if (c.rotation == 0) {
        EXPECT_NEAR(go->transform.GetPosition().x, pivotOnScreen.x, 0.01f);
        EXPECT_NEAR(go->transform.GetPosition().y, pivotOnScreen.y, 0.01f);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so "top-right inset"
// becomes "top_right_inset". Names must also stay unique after the replacement, so two
// descriptions may not differ in punctuation alone. The cast to unsigned char is needed because
// isalnum is undefined for negative values.
INSTANTIATE_TEST_SUITE_P(Table, RectLayout, ::testing::ValuesIn(kRectCases), [](const auto& info) {
    std::string n = info.param.what;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// The two ratios are blended as powers, not averaged. At 2160 x 1920 the width ratio is 2 and the
// height ratio 1, so a match of 0.5 gives the square root of 2, about 1.414, where a plain average
// would give 1.5. ScaleFactor takes the size as arguments, so the screen itself need not change.
TEST_F(UiWorld, CanvasScaleBlendsWidthAndHeightInLogSpace) {
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1080, 1920, 0, 1}, {1080, 1920, 1, 1}, {540, 960, 0.5f, 0.5f}, {2160, 1920, 0, 2}, {2160, 1920, 1, 1},
        {2160, 1920, 0.5f, 1.41421356f},  // geometric mean of 2 and 1
    };
    Canvas* canvas = MakeCanvas()->GetComponent<Canvas>();
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(c.w, c.h), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
    canvas->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 1.5f;
    // In this mode the screen size plays no part. Scaling with the screen would have given 0.5
    // here.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(540, 960), 1.5f);
}

// The panel's lower left corner is pinned at (100, 100), so its top right is (500, 300). The badge
// hangs from that corner by its own top-right pivot and starts at (450, 250). Doubling the panel
// moves the corner to (900, 500) and doubles the badge, which then starts at (800, 400).
TEST_F(UiWorld, ChildRectsFollowTheirParentsRect) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeRect("Panel", canvas, {100, 100}, {400, 200});
    auto* prt = panel->GetComponent<RectTransform>();
    prt->anchorMin = prt->anchorMax = prt->pivot = {0, 0};
    GameObject* badge = MakeRect("Badge", panel, {0, 0}, {50, 50});
    auto* brt = badge->GetComponent<RectTransform>();
    brt->anchorMin = brt->anchorMax = brt->pivot = {1, 1};
    EXPECT_EQ(brt->ScreenRect(), (UiRect{{450, 250}, {50, 50}}));

    panel->transform.SetLocalScale({2, 2, 1});  // scales about the panel's pivot, children too
    EXPECT_EQ(brt->ScreenRect(), (UiRect{{800, 400}, {100, 100}}));
}

// Position can be written from two sides, and the last write wins. Moving the transform to (600,
// 1000) is read back as an offset of (60, 40) from the anchor at (540, 960). Writing
// anchoredPosition afterwards moves the transform in turn.
TEST_F(UiWorld, MovingTheTransformMovesTheRectUntilAnchoredPositionIsSetAgain) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("R", canvas, {0, 0}, {100, 100});
    auto* rt = go->GetComponent<RectTransform>();
    EXPECT_EQ(rt->ScreenCentre(), Vec2(540, 960));

    go->transform.SetPosition({600, 1000, 0});  // a tween moving it in screen pixels
    EXPECT_EQ(rt->ScreenCentre(), Vec2(600, 1000));
    EXPECT_EQ(rt->anchoredPosition, Vec2(60, 40));

    rt->anchoredPosition = {-100, 0};
    EXPECT_EQ(rt->ScreenCentre(), Vec2(440, 960));
    EXPECT_EQ(go->transform.GetPosition(), Vec3(440, 960, 0));
}

// The rect's centre is at screen (640, 960). The point 100 px above it becomes 50 along local x,
// because the quarter turn and the scale of 2 are both undone.
TEST_F(UiWorld, ScreenPointToLocalPointUndoesRotationAndScale) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("R", canvas, {100, 0}, {200, 100});
    go->transform.SetLocalEulerAngles({0, 0, 90});
    go->transform.SetLocalScale({2, 2, 1});
    auto* rt = go->GetComponent<RectTransform>();
    Vec2 local;
    // Local +x points up the screen after a quarter turn, two pixels per unit.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {640, 1060}, local));
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // After rotation the rect reaches 100 px sideways and 200 px up and down. 190 px up is
    // therefore inside, though it would be outside the unrotated rect, and 210 px to the left or
    // right is not.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {640, 1150}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {850, 960})) << "outside once rotated";

    // A zero scale flattens the rect to a line, so no single local point matches a screen point.
    // The conversion must report failure instead of dividing by zero.
    go->transform.SetLocalScale({0, 2, 1});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {640, 1060}, local));
}

}  // namespace
}  // namespace uitest
