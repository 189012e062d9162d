// The renderer's overlay items built from the UI: window pixels from the top-left, draw order,
// faded colours, text lines, and scenes declaring UI through reflection.
#include "UiTestWorld.h"

#include "engine/core/SceneIO.h"

namespace uitest {
namespace {

using DrawList = UiWorld;

TEST_F(DrawList, ItemsAreInWindowPixelsFromTheTopLeftInDrawOrder) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeImage("Panel", canvas, {0, 0}, {400, 400});
    panel->GetComponent<Image>()->color = {1, 0, 0, 1};
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* corner = MakeImage("Corner", panel, {0, 0}, {100, 50});
    auto* crt = corner->GetComponent<RectTransform>();
    // With both anchors and the pivot on one point and a zero position, the pivot sits exactly on
    // the panel's corner at screen (340, 1160). The rotation below turns the image about that
    // point, so its centre moves and has to be worked out from the pivot.
    crt->anchorMin = crt->anchorMax = crt->pivot = {0, 1};  // the panel's top-left corner
    corner->transform.SetLocalEulerAngles({0, 0, 30});
    auto* img = corner->GetComponent<Image>();
    img->color = {0, 1, 0, 0.8f};
    img->sprite = "ui/star.png";
    std::vector<std::string> loaded;
    // The stub records each path it is asked for and hands back a recognisable id. The panel has
    // no sprite, so it must keep -1 and never reach the loader. The single entry in `loaded`
    // further down depends on that too.
    ui.spriteLoader = [&](const std::string& path) {
        loaded.push_back(path);
        return 7;
    };

    std::vector<render::UiDraw> draws;
    ui.BuildDraws(draws, 540, 960);  // a half-size window
    // A fatal check, because the lines below index both items. The parent comes first and its
    // child second, so the child is painted over it.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].centre, glm::vec2(270, 480));
    EXPECT_EQ(draws[0].size, glm::vec2(200, 200));
    EXPECT_EQ(draws[0].colour, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(draws[0].spriteId, -1);
    // The corner's pivot is at screen (340, 1160): window (170, 960 - 580), centre rotated 30°.
    const float c = std::cos(30 * kDeg2Rad), s = std::sin(30 * kDeg2Rad);
    // The unrotated centre lies 50 right of and 25 below the top-left pivot, that is (50, -25),
    // and this is the usual counter-clockwise rotation of it. The result is about (55.80, 3.35),
    // which puts the window centre near (197.90, 378.33).
    const Vec2 offset(50 * c - (-25) * s, 50 * s + (-25) * c);  // from the pivot, screen pixels
    EXPECT_NEAR(draws[1].centre.x, (340 + offset.x) / 2, 1e-3f);
    EXPECT_NEAR(draws[1].centre.y, 960 - (1160 + offset.y) / 2, 1e-3f);
    // The angle keeps the sign of the transform's Euler angle even though y is flipped for the
    // position.
    EXPECT_NEAR(draws[1].rotationDeg, 30, 1e-3f);
    EXPECT_NEAR(draws[1].size.x, 50, 1e-3f);
    // The image's own alpha times the group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(draws[1].colour.a, 0.4f);
    EXPECT_EQ(draws[1].spriteId, 7);

    // The same vector is passed again on purpose: a build replaces its contents instead of
    // appending. The empty check at the end of this test relies on that.
    ui.BuildDraws(draws, 540, 960);
    EXPECT_EQ(loaded.size(), 1u) << "a sprite is looked up once";
    panel->GetComponent<CanvasGroup>()->alpha = 0;
    ui.BuildDraws(draws, 540, 960);
    EXPECT_TRUE(draws.empty()) << "a faded-out group hides its whole subtree";
}

// The stub measure makes every character half the font size wide, so line breaks can be worked out
// by hand without a real font. At 40 px "one two" takes 140 of the 200 px, while "one two three"
// would need 260, so "three" moves down. The newline then forces "four" onto a line of its own.
TEST_F(DrawList, TextWrapsAtWordsAndAlignsItsLinesInTheRect) {
    ui.measureText = [](std::string_view t, float size) { return static_cast<float>(t.size()) * size * 0.5f; };
    GameObject* canvas = MakeCanvas();
    auto* text = MakeRect("Label", canvas, {0, 0}, {200, 300})->AddComponent<Text>();
    text->fontSize = 40;  // 20 px per character: ten fit on a line
    text->lineSpacing = 1;
    text->text = "one two three\nfour";
    text->color = {1, 1, 1, 1};
    // The text colour above is white, so the drawn colour must come out as this face colour
    // unchanged.
    text->faceColor = {1, 0.5f, 0.5f, 1};
    text->outlineWidth = 0.1f;
    text->horizontalAlignment = TextHAlign::Right;
    text->verticalAlignment = TextVAlign::Top;

    std::vector<render::UiDraw> draws;
    ui.BuildDraws(draws, 1080, 1920);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].text, "one two");
    EXPECT_EQ(draws[1].text, "three");
    EXPECT_EQ(draws[2].text, "four");
    // The rect spans y 810..1110 on screen; top-aligned lines of 40 start at window y 810.
    EXPECT_FLOAT_EQ(draws[0].centre.y, 1920 - 1110 + 20);
    // Centres are 40 px apart, font size times line spacing: 830, 870 and 910. The third is
    // therefore 100 px below the top edge of the rect.
    EXPECT_FLOAT_EQ(draws[2].centre.y, 1920 - 1110 + 100);
    EXPECT_EQ(draws[0].align, render::TextAlign::Right);
    EXPECT_EQ(draws[0].kind, render::UiKind::Text);
    EXPECT_FLOAT_EQ(draws[0].fontPx, 40);
    // The outline width is a fraction of the font size: 0.1 * 40 = 4 px.
    EXPECT_FLOAT_EQ(draws[0].outlinePx, 4);
    EXPECT_EQ(draws[0].colour, glm::vec4(1, 0.5f, 0.5f, 1));

    // Without wrapping only the newline breaks the text. The first line stays whole although its
    // 260 px overrun the rect, and bottom alignment puts the centre of the last line half a line
    // above the rect's lower edge, at window y 1090.
    text->wrapping = false;
    text->verticalAlignment = TextVAlign::Bottom;
    ui.BuildDraws(draws, 1080, 1920);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].text, "one two three");
    EXPECT_FLOAT_EQ(draws[1].centre.y, 1920 - 810 - 20);
}

// Best fit lowers the font size until the text fits the rect, but not below the minimum and not
// above the set size. The first loop covers single unwrapped lines, where width decides. The part
// after it covers wrapped text, where the number of lines changes with the size and height
// decides.
TEST_F(DrawList, BestFitShrinksTextToItsRectAndPlainTextKeepsItsSize) {
    ui.measureText = [](std::string_view t, float size) { return static_cast<float>(t.size()) * size * 0.5f; };
    GameObject* canvas = MakeCanvas();
    auto* text = MakeRect("Title", canvas, {0, 0}, {300, 100})->AddComponent<Text>();
    text->lineSpacing = 1;
    text->wrapping = false;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 10;
    struct Case {
        const char* text;
        float minSize;
        float drawn;  // set size 96, 0.5 em per character, a 300 x 100 rect; 0: nothing drawn
    };
    // Widths follow from the stub: 15 characters * 40 * 0.5 = 300 fills the rect exactly. "OK" at
    // 96 is 96 wide and 96 high, inside 300 x 100. The 38-character title still needs 380 px at
    // its minimum of 20, so it is drawn too wide rather than smaller.
    for (const Case& c : {Case{"LEVEL COMPLETE!", 10, 40},  // 15 characters: 40 is the largest that fits 300
                          Case{"OK", 10, 96},               // fits as set: never grown, never shrunk
                          Case{"A VERY LONG TITLE INDEED, FAR TOO LONG", 20, 20},  // held at the minimum
                          Case{"", 10, 0}}) {
        text->text = c.text;
        text->fontSize = 96;
        text->resizeTextMinSize = c.minSize;
        std::vector<render::UiDraw> draws;
        ui.BuildDraws(draws, 1080, 1920);
        if (c.drawn == 0) {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_EQ(draws.size(), 1u) << c.text;
        EXPECT_FLOAT_EQ(draws[0].fontPx, c.drawn) << c.text;
    }

    // Wrapped text shrinks until its lines fit the height too.
    text->wrapping = true;
    text->resizeTextMinSize = 10;
    // At 60 px ten characters fit on a line, which gives "ONE TWO" and "THREE FOUR". Both fit the
    // width, but two lines of 60 are 120 high in a rect of 100, so only the height forces the
    // shrink. The checks set bounds rather than one exact size.
    text->text = "ONE TWO THREE FOUR";
    text->fontSize = 60;
    std::vector<render::UiDraw> draws;
    ui.BuildDraws(draws, 1080, 1920);
    ASSERT_FALSE(draws.empty());
    float height = 0;
    for (const auto& d : draws) {
        EXPECT_LE(static_cast<float>(d.text.size()) * d.fontPx * 0.5f, 300.0f) << d.text;
        // Line spacing is 1, so the font size is also the line height and the sum is the height of
        // the block.
        height += d.fontPx;
    }
    EXPECT_LE(height, 100.0f);
    EXPECT_LT(draws[0].fontPx, 60.0f);

    text->resizeTextForBestFit = false;
    ui.BuildDraws(draws, 1080, 1920);
    EXPECT_FLOAT_EQ(draws[0].fontPx, 60) << "without best fit the set size is drawn";
}

// Covers the path from JSON to working UI: component fields, nested children, colours and enums
// given as strings, and a reference to another object's component. The slider names
// "#fill:RectTransform" before the object with that id appears, so the reference has to resolve to
// an object declared later.
TEST_F(DrawList, ScenesDeclareUiThroughReflection) {
    const auto scene = nlohmann::json::parse(R"({"objects": [
      {"id": "canvas", "name": "Canvas", "components": [
         {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 2, "matchWidthOrHeight": 1}],
       "children": [
         {"id": "play", "name": "Play", "scale": [2, 2, 1], "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
             "anchoredPosition": [0, 100], "sizeDelta": [200, 80]},
            {"type": "Image", "color": "#FF8000FF", "imageType": "Filled", "fillAmount": 0.5},
            {"type": "Button", "interactable": true}],
          "children": [
            {"name": "Label", "components": [
               {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
               {"type": "Text", "text": "PLAY", "horizontalAlignment": "Left", "raycastTarget": false}]}]},
         {"name": "Volume", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Slider", "maxValue": 10, "value": 4, "wholeNumbers": true, "fillRect": "#fill:RectTransform"}],
          "children": [{"id": "fill", "name": "Fill", "components": [{"type": "RectTransform"}]}]}]}]})");
    const BuildResult built = BuildScene(engine, scene, "ui-test.json");
    ASSERT_TRUE(built.ok) << built.error;
    GameObject* play = engine.world.Find("Canvas/Play");
    ASSERT_NE(play, nullptr);
    // The scale of 2 acts about the bottom-centre pivot at (540, 100): 200 x 80 becomes 400 x 160,
    // growing equally left and right to x 340 and upward from y 100.
    EXPECT_EQ(play->GetComponent<RectTransform>()->ScreenRect(), (UiRect{{340, 100}, {400, 160}}));
    EXPECT_EQ(play->GetComponent<Image>()->type, ImageType::Filled);
    int clicks = 0;
    play->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // The label is stretched over the whole button, but its raycastTarget is off, so the click
    // reaches the button beneath.
    Click(ui.ClickAt(play));
    EXPECT_EQ(clicks, 1);
    auto* slider = engine.world.Find("Canvas/Volume")->GetComponent<Slider>();
    // A value of 4 out of 10 puts the right anchor of the fill at 0.4. This also proves that
    // fillRect was connected to a real RectTransform.
    EXPECT_EQ(slider->fillRect->anchorMax.x, 0.4f);
}

}  // namespace
}  // namespace uitest
