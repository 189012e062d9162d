/*
 * Checks three pieces of level interface: the entry that jumps to a level, the progress bar and
 * the loading text. Each test builds its object inactive, wires the fields and activates it, then
 * changes an input and reads the result. The jump acts within the button press, while the bar and
 * the text are read after a frame has run.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/FoundationTestKit.h"
#include "game/core/GoToLevel.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelProgressUI.h"
#include "game/core/MainMenu.h"

namespace {

class LevelUi : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetQuiet(true); }
    std::unique_ptr<eng::Engine> engine = kit::MakeEngine("");
    eng::World& world() { return engine->world; }
};

TEST_F(LevelUi, GoToLevelJumpsOnlyForADecimalEntryWhenItsButtonIsPressed) {
    eng::GameObject* lmObject = world().CreateObject("LevelManager");
    lmObject->SetActive(false);
    auto* lm = lmObject->AddComponent<LevelManager>();
    lm->levels = {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8"};  // not in the scene list: no load happens
    lmObject->SetActive(true);
    ASSERT_EQ(LevelManager::instance(), lm);

    eng::GameObject* ui = world().CreateObject("GoToLevel");
    ui->SetActive(false);
    auto* input = world().CreateObject("Input", ui)->AddComponent<eng::InputField>();
    auto* button = world().CreateObject("Go", ui)->AddComponent<eng::Button>();
    auto* go = ui->AddComponent<GoToLevel>();
    go->inputLevel = input;
    go->button = button;
    ui->SetActive(true);

    struct Case {
        const char* text;
        std::optional<int> fakeCounter;  // none: nothing happens
        int index;
    };
    // The entry counts levels from one, so "3" gives counter 2 and index 2. At zero and below the
    // counter keeps falling while the index stops at 0: "-4" gives -5 and 0. Surrounding spaces
    // and a plus sign are accepted; empty text, letters, a fraction or a number too big for an int
    // change nothing.
    for (const Case& c : {Case{"3", 2, 2}, Case{" 7 ", 6, 6}, Case{"+2", 1, 1}, Case{"1", 0, 0}, Case{"0", -1, 0}, Case{"-4", -5, 0},
                          Case{"", std::nullopt, 0}, Case{"abc", std::nullopt, 0}, Case{"4x", std::nullopt, 0},
                          Case{"2.5", std::nullopt, 0}, Case{"99999999999", std::nullopt, 0}}) {
        // No case expects 42, so finding it afterwards proves the press left the counters alone.
        // Both are reset on each pass because the previous case may have moved them.
        lm->fakeLevelCounter = 42;
        lm->currentLevelCounterID = 42;
        input->SetText(c.text);
        button->Press();
        if (c.fakeCounter) {
            EXPECT_EQ(lm->fakeLevelCounter, *c.fakeCounter) << '"' << c.text << '"';
            EXPECT_EQ(lm->currentLevelCounterID, c.index) << '"' << c.text << '"';
            EXPECT_EQ(engine->prefs.GetInt(LevelManager::kFakeKey), *c.fakeCounter);
        } else {
            EXPECT_EQ(lm->fakeLevelCounter, 42) << '"' << c.text << "\" is not a level";
            EXPECT_EQ(lm->currentLevelCounterID, 42);
        }
    }

    // Without an input field the button does nothing.
    go->inputLevel.Reset();
    lm->fakeLevelCounter = 42;
    button->Press();
    EXPECT_EQ(lm->fakeLevelCounter, 42);
}

TEST_F(LevelUi, TheProgressBarFillsWithTheDistanceCoveredAndTheImageClampsIt) {
    eng::GameObject* start = world().CreateObject("Start");
    eng::GameObject* end = world().CreateObject("End");
    eng::GameObject* player = world().CreateObject("Player");
    end->transform.SetPosition({0, 0, 50});
    eng::GameObject* barObject = world().CreateObject("Bar");
    auto* bar = barObject->AddComponent<eng::Image>();
    bar->type = eng::ImageType::Filled;
    eng::GameObject* ui = world().CreateObject("Progress");
    ui->SetActive(false);
    auto* progress = ui->AddComponent<LevelProgressUI>();
    progress->startPoint = start;
    progress->endPoint = end;
    progress->playerRoot = player;
    progress->progressBarImg = bar;
    ui->SetActive(true);
    // Read before any frame has run, so the full distance must be measured as the component wakes.
    EXPECT_FLOAT_EQ(progress->distanceToFinish, 50);

    struct Case {
        eng::Vec3 player;
        // The component's own value and what the image keeps of it; they differ only where the
        // image clamps.
        float fill, shown;
    };
    // The fill is 1 minus the remaining distance over 50. At z 40 that is 1 - 10/50 = 0.8. At z
    // -25, 75 remain, giving -0.5, which the image shows as 0. Distance has no sign, so 10 past
    // the end at z 60 reads 0.8 again.
    for (const Case& c : {Case{{0, 0, 0}, 0, 0}, Case{{0, 0, 25}, 0.5f, 0.5f}, Case{{0, 0, 50}, 1, 1}, Case{{0, 0, 40}, 0.8f, 0.8f},
                          Case{{0, 0, -25}, -0.5f, 0}, Case{{0, 0, 60}, 0.8f, 0.8f}}) {
        player->transform.SetPosition(c.player);
        engine->Frame(1.0 / 60.0);
        EXPECT_NEAR(progress->fill, c.fill, 1e-5f) << "z " << c.player.z;
        EXPECT_NEAR(bar->fillAmount, c.shown, 1e-5f) << "z " << c.player.z;
    }
}

TEST_F(LevelUi, TheLoadingTextShowsTheProgressInPercentRoundedHalfToEven) {
    auto* text = world().CreateObject("LoadingText")->AddComponent<eng::Text>();
    eng::GameObject* menuObject = world().CreateObject("MainMenu");
    menuObject->SetActive(false);
    auto* menu = menuObject->AddComponent<MainMenu>();
    menu->loadingText = text;
    menuObject->SetActive(true);
    // Made by hand, so no scene loads and the test sets the progress itself.
    auto load = std::make_shared<eng::AsyncOperation>();
    menu->loadSceneOperation = load;
    struct Case {
        float progress;
        const char* shown;
    };
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true halves and go to the even
    // neighbours 12 and 38. Rounding halves up would show 13% for the first.
    for (const Case& c : {Case{0, "0%"}, Case{0.125f, "12%"}, Case{0.375f, "38%"}, Case{0.9f, "90%"}, Case{1, "100%"}}) {
        load->progress = c.progress;
        engine->Frame(1.0 / 60.0);
        EXPECT_EQ(text->text, c.shown) << c.progress;
    }
}

}  // namespace
