// The menu buttons' rules by level and cohort, the options window's privacy page, the pause,
// and the small effects' timelines, each on a tiny world.
#include <gtest/gtest.h>

#include "../world/EndOfLevelKit.h"
#include "engine/ui/ShineEffect.h"
#include "game/core/LevelManager.h"
#include "game/ui/AsianLanguageFontReplacer.h"
#include "game/ui/MenuSwitcher.h"
#include "game/ui/OptionsWindow.h"
#include "game/ui/PauseManager.h"
#include "game/ui/ShineEffects.h"
#include "game/ui/TutorialHints.h"

namespace {

// A level with a small menu in it, as the switcher finds it when play begins. The pointers lead
// into the world owned by level, so they are good only as long as the Menu itself.
struct Menu {
    explicit Menu(int fakeLevel, std::optional<std::string> cohort = std::nullopt) : level(eng::Platform::Desktop, cohort) {
        eng::World& w = level.world;
        // A level starts long after the publisher's services are up (and the cohort known).
        for (int i = 0; i < 600 && !Halyard::GetPlayerCohort(); ++i) level.Frames(1);
        // The forced level number is stored before the LevelManager is added, so it is there
        // whenever the manager reads it.
        level.engine->prefs.SetInt(LevelManager::kFakeKey, fakeLevel);
        w.CreateObject("LevelManager")->AddComponent<LevelManager>();
        eng::GameObject* root = w.CreateObject("Menu");
        menuButton = w.CreateObject("Settings", root);
        menuButton->SetActive(false);  // the scene starts them hidden
        reset = w.CreateObject("Reset", root);
        newShop = w.CreateObject("NewShop", root);
        switcher = root->AddComponent<MenuSwitcher>();
        switcher->Default = {menuButton};
        switcher->ResetButton = reset;
        switcher->NewShopButtons = {newShop};
        // The checks of the starting state read what the switcher has done by the end of this
        // frame.
        level.Frames(1);
    }
    // This body runs before the level member is destroyed, so the world is still there to take the
    // Destroy call. The manager is reached through a static instance, which may be null by then.
    ~Menu() {
        if (LevelManager* lm = LevelManager::instance()) level.world.Destroy(lm->gameObject);
    }
    kit::EndOfLevel level;
    eng::GameObject *menuButton, *reset, *newShop;
    MenuSwitcher* switcher;
};

// Levels count from 0, so 4 is the fifth level. Without a cohort the default button shows there
// from the start. With "AdvancedShop" the new shop button shows from level 3 and the default one
// waits for the jump. For {4, "AdvancedShop"} that means shop only at the start, then default and
// reset without the shop after the jump.
TEST(MenuSwitcher, DefaultButtonsFromTheFifthLevelAndTheResetButtonAfterTheFirstJump) {
    struct Case {
        int fake;
        std::optional<std::string> cohort;
        bool defaultAtStart, newShopAtStart, defaultAfterJump;
    };
    for (const Case& c : {Case{3, std::nullopt, false, false, false}, Case{4, std::nullopt, true, false, true},
                          Case{2, "AdvancedShop", false, false, false}, Case{3, "AdvancedShop", false, true, false},
                          Case{4, "AdvancedShop", false, true, true}}) {
        SCOPED_TRACE(std::to_string(c.fake) + " " + c.cohort.value_or("-"));
        Menu m(c.fake, c.cohort);
        EXPECT_EQ(m.menuButton->ActiveSelf(), c.defaultAtStart);
        EXPECT_EQ(m.newShop->ActiveSelf(), c.newShopAtStart);
        EXPECT_FALSE(m.reset->ActiveSelf());
        PlayerHooks::showDefaultMenu();  // what the flip controller calls on a jump
        EXPECT_EQ(m.menuButton->ActiveSelf(), c.defaultAfterJump);
        EXPECT_FALSE(m.newShop->ActiveSelf());
        EXPECT_TRUE(m.reset->ActiveSelf());
        PlayerHooks::hideAllMenuButtons();
        EXPECT_FALSE(m.menuButton->ActiveSelf());
    }
}

TEST(OptionsWindow, PrivacyOpensThePolicyPageThroughTheEngineAndCloseHidesIt) {
    kit::EndOfLevel level;
    eng::World& w = level.world;
    eng::GameObject* window = w.CreateObject("Options");
    window->SetActive(false);  // wired as a scene would be, before creation
    auto* privacy = w.CreateObject("Privacy", window)->AddComponent<eng::Button>();
    auto* close = w.CreateObject("Close", window)->AddComponent<eng::Button>();
    auto* options = window->AddComponent<OptionsWindow>();
    std::string opened;
    // The opener is replaced so that the press is recorded and no browser starts. It holds a
    // reference to the local string, so it must not be called after this test returns.
    level.engine->app.urlOpener = [&](const std::string& url) {
        opened = url;
        return true;
    };
    options->privacyPolicyButton = privacy;
    options->closeButton = close;
    options->privacyPolicyUrl = "https://example.org/policy";
    window->SetActive(true);
    privacy->Press();
    EXPECT_EQ(opened, "https://example.org/policy");
    // A null here would be dereferenced on the next line, so the test has to stop rather than go
    // on.
    ASSERT_NE(level.Last("open_url"), nullptr);
    EXPECT_EQ((*level.Last("open_url"))["url"], "https://example.org/policy");
    close->Press();
    EXPECT_FALSE(window->ActiveSelf());
}

TEST(PauseManager, PauseAndResumeAreTracedAsTimeScaleChanges) {
    kit::EndOfLevel level;
    auto* pause = level.world.CreateObject("Pause")->AddComponent<PauseManager>();
    level.Frames(1);
    pause->PauseGame();
    level.Frames(1);
    ASSERT_NE(level.Last("time_scale"), nullptr);
    EXPECT_EQ((*level.Last("time_scale"))["value"], 0.0);
    double gt = level.engine->time.time;
    level.Frames(10);
    // Exact equality is meant: at a time scale of 0 each of the ten frames adds nothing to the
    // game clock, so not even a rounding difference is allowed.
    EXPECT_EQ(level.engine->time.time, gt);
    pause->ResumeGame();
    level.Frames(1);
    EXPECT_EQ((*level.Last("time_scale"))["value"], 1.0);
}

// A frame is 1/60 s. The first 1 + 55 frames make about 0.93 s, just inside the delay of 1 s, so
// the factor must still be 0. The loop then gives the sweep up to 200 frames, about 3.3 s, to rise
// and return.
TEST(ShinyEffectController, WaitsItsDelayThenSweepsAndStartsOver) {
    kit::EndOfLevel level;
    eng::GameObject* go = level.world.CreateObject("Button");
    go->SetActive(false);  // set up as a scene would, before creation
    auto* shine = go->AddComponent<eng::ShineEffect>();
    // Starting from 0.5 makes the first check mean something: the factor can only be 0 after one
    // frame if the controller has reset it.
    shine->effectFactor = 0.5f;
    auto* c = go->AddComponent<ShinyEffectController>();
    c->shinyEffect = shine;
    c->delay = 1.0f;
    c->beamSpeed = 1.8f;
    go->SetActive(true);
    level.Frames(1);
    EXPECT_EQ(shine->effectFactor, 0) << "no sweep showing at creation";
    level.Frames(55);
    EXPECT_EQ(shine->effectFactor, 0) << "still waiting";
    float last = 0;
    bool rose = false, restarted = false;
    for (int i = 0; i < 200 && !restarted; ++i) {
        level.Frames(1);
        if (shine->effectFactor > last) rose = true;
        // The factor is also 0 during the delay, so a zero counts as a restart only once a rise
        // has been seen. Without that condition the loop could end while still waiting.
        if (rose && shine->effectFactor == 0) restarted = true;
        EXPECT_LT(shine->effectFactor, 0.9f);
        last = shine->effectFactor;
    }
    EXPECT_TRUE(rose);
    EXPECT_TRUE(restarted) << "at 0.9 the sweep returns to the start";
    // The loop ends in the very frame of the restart, so this reads the value before a later frame
    // can change it.
    EXPECT_EQ(c->t, 0);
}

// PingPong climbs from 0 to 1 and back with a period of 2: 1.5 gives 2 - 1.5 = 0.5, and 2.75 is
// 0.75 into the next round. The curve is linear between keys and holds the end values outside
// them: 0.75 lies halfway between 1 and 0.2, which gives 0.6, while -1 and 2 give the first and
// last keys.
TEST(TutorialHints, PingPongAndTheGaugeCurve) {
    struct Case {
        double t;
        float expected;
    };
    for (Case c : {Case{0, 0}, Case{0.25, 0.25f}, Case{1, 1}, Case{1.5, 0.5f}, Case{2, 0}, Case{2.75, 0.75f}}) EXPECT_FLOAT_EQ(PingPong(c.t), c.expected) << c.t;
    GaugeCurve curve;
    curve.keys = {{0, 0}, {0.5f, 1}, {1, 0.2f}};
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 0.6f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 0.2f);
}

TEST(SlowMoTutorial, TheHintShowsOncePerSetOfSavedSettings) {
    kit::EndOfLevel level;
    // Each call builds a new hint and removes it again, so a different answer the second time can
    // come only from what was saved, not from the state of an object.
    auto show = [&] {
        eng::GameObject* go = level.world.CreateObject("SlowMoHint");
        eng::GameObject* hint = level.world.CreateObject("Hint", go);
        hint->SetActive(false);
        auto* s = go->AddComponent<SlowMoTutorial>();
        s->tutorialObject = hint;
        level.Frames(1);
        // Read before the Destroy below, since the hint is a child of the destroyed object.
        bool shown = hint->ActiveSelf();
        level.world.Destroy(go);
        level.Frames(1);
        return shown;
    };
    EXPECT_TRUE(show());
    EXPECT_EQ(level.engine->prefs.GetInt(SlowMoTutorial::kShownKey), 1);
    EXPECT_FALSE(show());
}

TEST(AsianLanguageFontReplacer, OnlyAnAsianLanguageSwapsTheFontAndTheColour) {
    // Each language gets its own level, so no font or colour carries over from the case before.
    for (const char* language : {"English", "Japanese", "Chinese"}) {
        SCOPED_TRACE(language);
        kit::EndOfLevel level;
        Halyard::SetConfigOverride("language", language);
        eng::GameObject* go = level.world.CreateObject("Label");
        // Kept inactive until the text, font and material are set, so the component does not start
        // with empty fields.
        go->SetActive(false);
        auto* text = go->AddComponent<eng::Text>();
        text->color = {1, 0, 0, 1};
        auto* swap = go->AddComponent<AsianLanguageFontReplacer>();
        swap->text = text;
        swap->font = "fonts/cjk.ttc";
        swap->fontMaterial.faceColor = {0, 1, 0, 1};
        go->SetActive(true);
        level.Frames(1);
        const bool asian = std::string(language) != "English";
        EXPECT_EQ(text->font, asian ? "fonts/cjk.ttc" : "");
        // Green tells the two colours apart: the label's own red has 0 there and the material's
        // face colour has 1.
        EXPECT_EQ(text->color.g, asian ? 1.0f : 0.0f);
        // The override is set through a static call and does not belong to the level, so it is put
        // back for later tests. The checks above do not return on failure, so this line is still
        // reached.
        Halyard::SetConfigOverride("language", "English");
    }
}

}  // namespace
