// The UI records' look reaches the overlay: a Sliced image hands its borders to the renderer at
// the canvas scale, a text's drop shadow follows its font size and fade, and best fit keeps a
// wrapped title inside its card for every card size.
#include "UiTestWorld.h"

#include "engine/ui/CanvasGroup.h"

namespace uitest {
namespace {

using LookDraws = UiWorld;

TEST_F(LookDraws, SlicedImagesCarryTheirBordersAndOthersNone) {
    GameObject* canvas = MakeCanvas();
    ui.spriteLoader = [](const std::string&) { return 3; };
    struct Case {
        const char* name;
        ImageType type;
        const char* sprite;
        float multiplier;
        glm::vec4 border;  // expected in the draw
        float scale;
    };
    const Case cases[] = {
        {"sliced", ImageType::Sliced, "pictures/ui/panel.png", 1, {32, 32, 32, 32}, 0.5f},
        {"sliced at a smaller multiplier", ImageType::Sliced, "pictures/ui/button.png", 0.5f, {32, 32, 32, 32}, 0.25f},
        {"simple ignores the borders", ImageType::Simple, "pictures/ui/panel.png", 1, {0, 0, 0, 0}, 0},
        {"sliced without a sprite is a plain rect", ImageType::Sliced, "", 1, {0, 0, 0, 0}, 0},
    };
    GameObject* go = MakeImage("Card", canvas, {0, 0}, {400, 300});
    auto* img = go->GetComponent<Image>();
    for (const Case& c : cases) {
        img->type = c.type;
        img->sprite = c.sprite;
        img->spriteBorder = {32, 32, 32, 32};
        img->pixelsPerUnitMultiplier = c.multiplier;
        std::vector<eng::render::UiDraw> draws;
        ui.BuildDraws(draws, 540, 960);  // half the reference size: 0.5 window pixels per reference pixel
        ASSERT_EQ(draws.size(), 1u) << c.name;
        EXPECT_EQ(draws[0].border, c.border) << c.name;
        if (c.scale > 0) EXPECT_FLOAT_EQ(draws[0].borderScale, c.scale) << c.name;
    }
}

TEST_F(LookDraws, TextShadowScalesWithTheFontAndFadesWithItsGroup) {
    GameObject* canvas = MakeCanvas();
    GameObject* label = MakeRect("Title", canvas, {0, 0}, {600, 200});
    auto* text = label->AddComponent<Text>();
    text->text = "WIN";
    text->fontSize = 100;
    std::vector<eng::render::UiDraw> draws;
    ui.BuildDraws(draws, 1080, 1920);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].shadowColour.a, 0) << "no shadow unless the record asks";
    text->shadowColor = {0, 0, 0, 0.5f};
    text->shadowOffset = {0.1f, -0.05f};
    canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
    ui.BuildDraws(draws, 1080, 1920);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].shadowColour.a, 0.25f);
    EXPECT_FLOAT_EQ(draws[0].shadowOffset.x, 10) << "0.1 of a 100 px font";
    EXPECT_FLOAT_EQ(draws[0].shadowOffset.y, 5) << "down the screen: the model's -y";
}

TEST_F(LookDraws, BestFitKeepsAWrappedTitleInsideEveryCardSize) {
    ui.measureText = [](std::string_view t, float size) { return static_cast<float>(t.size()) * size * 0.5f; };
    GameObject* canvas = MakeCanvas();
    GameObject* card = MakeRect("Title", canvas, {0, 0}, {300, 100});
    auto* text = card->AddComponent<Text>();
    text->text = "CONGRATULATIONS, LEVEL COMPLETE";
    text->fontSize = 120;
    text->lineSpacing = 1;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 12;
    struct Case {
        eng::Vec2 size;
        float drawnMax;  // the largest size that can fit, by the measure's 0.5 em per character
    };
    // Wide and low, square, tall and narrow, and roomy enough for the set size.
    for (const Case& c : {Case{{900, 80}, 80}, Case{{400, 400}, 120}, Case{{160, 700}, 120}, Case{{2200, 200}, 120}}) {
        card->GetComponent<RectTransform>()->sizeDelta = c.size;
        std::vector<eng::render::UiDraw> draws;
        ui.BuildDraws(draws, 1080, 1920);
        ASSERT_FALSE(draws.empty());
        float widest = 0;
        for (const auto& d : draws) widest = std::max(widest, static_cast<float>(d.text.size()) * d.fontPx * 0.5f);
        const float size = draws[0].fontPx;
        EXPECT_LE(size, c.drawnMax) << c.size.x << "x" << c.size.y;
        EXPECT_LE(widest, c.size.x + 0.01f) << "every line fits across " << c.size.x;
        EXPECT_LE(size * static_cast<float>(draws.size()), c.size.y + 0.01f) << "the lines fit down " << c.size.y;
    }
}

}  // namespace
}  // namespace uitest
