// The shipped screens' texts measured in the font the game draws them in: the win card's
// title fits the card, and the HUD's coin count, however long, stays clear of its coin icon;
// the HUD's buttons stay clear of the banner strip.
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/QX_GAME.h"
#include "game/publisher/Halyard.h"
#include "game/ui/LevelWinUI.h"

namespace {

// Runs Level1 with the interface measuring text in the real font, so that shrinking and alignment
// give the sizes a player would see.
class ShippedText : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetQuiet(true);
        ASSERT_TRUE(font.Open(SOMERSAULT_DEFAULT_FONT, 4).ok) << SOMERSAULT_DEFAULT_FONT;
        engine = kit::MakeEngine(data.Str());
        ASSERT_TRUE(kit::LoadBoot(*engine));
        for (int i = 0; i < 120 && engine->scenes.ActiveScene().name != "Level1"; ++i) engine->Frame(1.0 / 60.0);
        ASSERT_EQ(engine->scenes.ActiveScene().name, "Level1");
        ui = engine->GetSystem<eng::UiSystem>();
        // Replaces the interface's own measure. DrawnFontSize and the checks below then use the
        // same widths, and a difference between two measures cannot pass for a layout error.
        ui->measureText = [this](std::string_view t, float size) { return Width(t, size); };
    }
    void TearDown() override { engine->Shutdown(); }
    // Measured once at size 200 and scaled in proportion: a text 500 wide at 200 counts as 500 *
    // 60 / 200 = 150 at size 60.
    float Width(std::string_view t, float size) {
        return static_cast<float>(font.Width(std::string(t), 200)) * size / 200.0f;
    }

    eng::render::TextCache font;
    kit::TempDir data;
    std::unique_ptr<eng::Engine> engine;
    eng::UiSystem* ui = nullptr;
};

TEST_F(ShippedText, TheWinTitleFitsItsCard) {
    for (const char* name : {"levelWinUINew", "levelWinUIImprovedRVs"}) {
        eng::GameObject* win = nullptr;
        // Searches by bare name through the world's objects, so the window may sit under any
        // parent.
        for (eng::GameObject* go : engine->world.Objects())
            if (go->name == name) win = go;
        ASSERT_NE(win, nullptr) << name;
        eng::GameObject* title = win->FindChild("MainPanel/LevelCompleteHeader/Title");
        ASSERT_NE(title, nullptr) << name;
        eng::Text* text = title->GetComponent<eng::Text>();
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->text, "LEVEL COMPLETE!");
        const eng::Vec2 box = title->GetComponent<eng::RectTransform>()->Size();
        // The size after fitting to the box, which may be smaller than the one set on the text.
        const float size = ui->DrawnFontSize(*text, box);
        // Proves that the fitting is needed at all; if the title already fitted at its set size,
        // the next check would say nothing about it.
        EXPECT_GT(Width(text->text, text->fontSize), box.x) << "the set size overflows the card: the check would be idle";
        EXPECT_LE(Width(text->text, size), box.x) << name << ": \"LEVEL COMPLETE!\" is wider than its card";
        // One line must fit in height too: size 50 with a spacing of 1.2 needs 60.
        EXPECT_LE(size * text->lineSpacing, box.y);
    }
}

TEST_F(ShippedText, TheCoinCountStaysClearOfItsIcon) {
    QX_GAME* game = QX_GAME::Instance();
    ASSERT_NE(game, nullptr);
    eng::Text* counter = game->coinsCounterText.Get();
    eng::GameObject* icon = game->coinsIcon.Get();
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(icon, nullptr);
    auto* counterRect = counter->gameObject->GetComponent<eng::RectTransform>();
    // From one character to nine, with and without a suffix, so that both short and long counts
    // are tried.
    for (const char* amount : {"0", "125", "9.99K", "999.99aa", "123456789"}) {
        counter->text = amount;
        engine->Frame(1.0 / 60.0);  // the icon follows the text, if it moves at all
        const eng::UiRect iconBox = icon->GetComponent<eng::RectTransform>()->ScreenRect();
        const eng::UiRect textBox = counterRect->ScreenRect();
        const float size = ui->DrawnFontSize(*counter, counterRect->Size());
        // Right-aligned: the number's left edge is its width in from the box's right edge.
        const float scale = textBox.size.x / counterRect->Size().x;
        // The text width is in the box's own units and is scaled to the screen first. With a right
        // edge at 900, a width of 120 and a scale of 0.5, the number starts at 900 - 60 = 840.
        const float numberLeft = textBox.Max().x - Width(amount, size) * scale;
        EXPECT_GE(numberLeft, iconBox.Max().x) << amount << " runs into the coin icon";
        // Half a unit is allowed for rounding where box and icon touch.
        EXPECT_GE(textBox.min.x, iconBox.Max().x - 0.5f) << "the counter's box overlaps the icon";
    }
    auto* image = icon->GetComponent<eng::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, "pictures/ui/coin.png") << "the coin is drawn as a coin";
}

}  // namespace

TEST_F(ShippedText, TheHudButtonsStayClearOfTheBanner) {
    QX_GAME* game = QX_GAME::Instance();
    ASSERT_NE(game, nullptr);
    // Screen y grows upwards and the banner takes the bottom strip. A height of 2000 with a
    // fraction of 0.1 would put its top at 200, and a button's lower edge may not lie below that.
    const float bannerTop = static_cast<float>(engine->app.screenHeight) * Halyard::kBannerScreenFraction;
    std::vector<eng::Button*> buttons;
    game->gameObject->GetComponentsInChildren(buttons);  // the active ones: what a player sees
    int checked = 0;
    for (eng::Button* button : buttons) {
        const eng::UiRect box = button->gameObject->GetComponent<eng::RectTransform>()->ScreenRect();
        EXPECT_GE(box.min.y, bannerTop) << button->gameObject->Path() << " reaches under the banner";
        ++checked;
    }
    // Without a minimum, an empty list of buttons would pass the loop unnoticed.
    EXPECT_GE(checked, 3) << "restart, slow motion and how to play at least";
}
