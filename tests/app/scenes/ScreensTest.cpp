// The screens around play on the shipped scenes, operated through the input layer as a player
// does: the settings panel of the level HUD, the lose window, the gender choice and the
// interactive tutorial's frozen steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/LevelManager.h"
#include "game/player/QX_Controller.h"
#include "game/ui/SettingsView.h"
#include "game/ui/TutorialSequence.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Plays the shipped scenes with queued touches and reads the outcome from the trace. The data
// folder belongs to the fixture, so a second Launch in one test acts as a restart of the app with
// the saved state kept.
class Screens : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetQuiet(true); }

    // A launch on `data`: the boot scene, then frames until `scene` is the active one.
    void Launch(eng::Platform platform, const std::string& scene, std::optional<std::string> cohort = std::nullopt) {
        // The old engine goes before the new one opens the same folder, and the lists are cleared
        // after that, so events sent during its shutdown are dropped as well.
        engine.reset();
        Clear();
        engine = kit::MakeEngine(data.Str(), platform, cohort);
        // Subscribed before the boot scene loads, so the events of the launch itself are recorded.
        engine->trace.listeners.Subscribe([this](std::string_view ev, const nlohmann::ordered_json& j) {
            events.emplace_back(ev);
            lines.push_back(j);
        });
        ASSERT_TRUE(kit::LoadBoot(*engine));
        // At most 120 frames, two seconds of game time; a scene that is never reached ends in the
        // failed check below instead of an endless loop.
        for (int i = 0; i < 120 && engine->scenes.ActiveScene().name != scene; ++i) engine->Frame(kFrame);
        ASSERT_EQ(engine->scenes.ActiveScene().name, scene);
        Frames(2);
    }
    // Both lists are emptied together because the event name and its data share an index.
    void Clear() {
        events.clear();
        lines.clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    // A tap on the object at `path`: pressed and released at its centre, as a finger would.
    void Tap(const std::string& path) {
        eng::GameObject* go = engine->world.Find(path);
        ASSERT_NE(go, nullptr) << path;
        auto point = engine->GetSystem<eng::UiSystem>()->ClickPoint(go);
        ASSERT_TRUE(point.has_value()) << path << " is not on screen";
        // Press and release are queued together, and the frames after them let the input and the
        // interface react before the caller looks at the result.
        engine->input.QueuePointerDown(*point);
        engine->input.QueuePointerUp(*point);
        Frames(2);
    }
    // Returns copies in the order they were recorded, so a result stays usable after Clear. The
    // index found in `events` picks the matching entry of `lines`.
    std::vector<nlohmann::ordered_json> Lines(const std::string& event) const {
        std::vector<nlohmann::ordered_json> out;
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i] == event) out.push_back(lines[i]);
        return out;
    }
    // Looked up anew on each call, since a launch or a scene change replaces the view.
    SettingsView* Settings() const { return engine->world.FindObjectOfType<SettingsView>(true); }
    // The path must name an existing object with an Image, as neither lookup is checked.
    std::string Sprite(const std::string& path) const { return engine->world.Find(path)->GetComponent<eng::Image>()->sprite; }

    kit::TempDir data;
    std::unique_ptr<eng::Engine> engine;
    std::vector<std::string> events;
    std::vector<nlohmann::ordered_json> lines;
};

// Ends in a slash so that a button's name can be appended directly.
const std::string kPanel = "LevelHud/SettingsMenu/SettingsPanel/";

TEST_F(Screens, MutedSoundAndHapticsStaySilentAndSurviveARestart) {
    Launch(eng::Platform::Desktop, "Level1");
    Tap("LevelHud/SettingsMenu/SettingsButton");
    ASSERT_TRUE(Settings()->Shown());
    EXPECT_TRUE(QX_Controller::Instance()->bDisableControl) << "the panel takes the controls";
    ASSERT_FALSE(Lines("sound").empty()) << "the gear clicks";
    EXPECT_EQ(Lines("sound").back()["muted"], false);

    // Drops the launch and the gear's click, so the single "setting" line counted below comes from
    // this tap.
    Clear();
    Tap(kPanel + "SoundButton");
    ASSERT_EQ(Lines("setting").size(), 1u);
    EXPECT_EQ(Lines("setting")[0]["key"], "soundMuted");
    EXPECT_EQ(Lines("setting")[0]["value"], 1);
    ASSERT_FALSE(Lines("sound").empty());
    EXPECT_EQ(Lines("sound").back()["muted"], true) << "the switch comes before its own click";
    EXPECT_EQ(Sprite(kPanel + "SoundButton"), "pictures/menu/sound_off.png");

    Tap(kPanel + "VibrateButton");
    EXPECT_EQ(Lines("setting").back()["key"], "hapticsMuted");
    EXPECT_EQ(Lines("setting").back()["value"], 1);
    Clear();
    // Called straight on the haptics while they are muted: no "haptic" event may appear, from this
    // call or from the tap on the back button.
    eng::Haptics::Current()->LightImpact();
    Tap(kPanel + "BackButton");
    EXPECT_FALSE(Settings()->Shown());
    EXPECT_FALSE(QX_Controller::Instance()->bDisableControl) << "closing gives the controls back";
    for (const std::string& e : events) EXPECT_NE(e, "haptic");
    for (const auto& s : Lines("sound")) EXPECT_EQ(s["muted"], true);

    // Same folder, new engine: both switches must come back from the saved settings, and the
    // sprites must match them without a tap.
    Launch(eng::Platform::Desktop, "Level1");
    EXPECT_TRUE(AudioManager::Instance()->muted);
    EXPECT_TRUE(eng::Haptics::Current()->IsMuted());
    EXPECT_EQ(Sprite(kPanel + "SoundButton"), "pictures/menu/sound_off.png");
    EXPECT_EQ(Sprite(kPanel + "VibrateButton"), "pictures/menu/vibrate_off.png");
    Tap("LevelHud/SettingsMenu/SettingsButton");
    // Unmuting comes before the button's own click too, so that click is already recorded as
    // audible.
    Tap(kPanel + "SoundButton");
    EXPECT_FALSE(AudioManager::Instance()->muted);
    EXPECT_EQ(Lines("sound").back()["muted"], false);
}

// The folder is new, so the muted state seen first is the platform's default and not a saved
// choice.
TEST_F(Screens, AndroidStartsWithHapticsOffAndTheFirstToggleVibratesOnce) {
    Launch(eng::Platform::Android, "Level1");
    EXPECT_TRUE(eng::Haptics::Current()->IsMuted());
    EXPECT_EQ(Sprite(kPanel + "VibrateButton"), "pictures/menu/vibrate_off.png");
    Clear();
    // Muted, so it leaves no trace; the one "haptic" line counted later therefore belongs to the
    // toggle.
    eng::Haptics::Current()->MediumImpact();
    EXPECT_TRUE(Lines("haptic").empty());
    Tap("LevelHud/SettingsMenu/SettingsButton");
    Tap(kPanel + "VibrateButton");
    // The stored value is the mute flag, so 0 means that haptics are on.
    EXPECT_EQ(Lines("setting").back()["value"], 0);
    ASSERT_EQ(Lines("haptic").size(), 1u);
    EXPECT_EQ(Lines("haptic")[0]["kind"], "vibrate");
    EXPECT_EQ(Sprite(kPanel + "VibrateButton"), "pictures/menu/vibrate_on.png");
}

TEST_F(Screens, TheTutorialIsOfferedFromTheSecondLevelAndReplaysWithoutCountingAsALevel) {
    Launch(eng::Platform::Desktop, "Level1");
    ASSERT_TRUE(Settings()->tutorialButton);
    EXPECT_FALSE(Settings()->tutorialButton->ActiveSelf()) << "nothing to replay on the first level";
    // The engine is shut before the test opens the same saved settings itself; the inner scope
    // then closes them again before the next launch reads them.
    engine.reset();
    {
        eng::Prefs prefs;
        ASSERT_TRUE(prefs.Open(data.Str()));
        // Level indices start at 0, so 1 is Level2.
        prefs.SetInt(LevelManager::kCurrentKey, 1);
        prefs.SetInt(LevelManager::kFakeKey, 1);
        prefs.Commit();
    }
    Launch(eng::Platform::Desktop, "Level2");
    Tap("LevelHud/SettingsMenu/SettingsButton");
    Tap(kPanel + "TutorialButton");
    Frames(2);
    EXPECT_EQ(engine->scenes.ActiveScene().name, "tutorialInteractive");
    ASSERT_NE(LevelManager::instance(), nullptr);
    EXPECT_TRUE(LevelManager::instance()->onTutorialLevel);
    // Leaving the tutorial must not advance the player: the next scene is Level2 again, not
    // Level3, and the saved level number stays 1.
    LevelManager::instance()->LoadNextLevel();  // the win screen's way on
    Frames(2);
    EXPECT_EQ(engine->scenes.ActiveScene().name, "Level2") << "back to the level it was opened from";
    EXPECT_EQ(engine->prefs.GetInt(LevelManager::kFakeKey), 1);
}

TEST_F(Screens, TheLoseWindowsRetryAndSkipBothLeadOn) {
    struct Case {
        const char* button;
        const char* next;
    };
    for (Case c : {Case{"LoseWindow/RetryButton", "Level1"}, Case{"LoseWindow/SkipLevelButton", "Level2"}}) {
        SCOPED_TRACE(c.button);
        // The engine has to let go of the folder before it is deleted and made again. The fresh
        // folder makes both rounds start from Level1, whatever the round before saved.
        engine.reset();
        std::filesystem::remove_all(data.path);  // a new player each time
        std::filesystem::create_directories(data.path);
        Launch(eng::Platform::Desktop, "Level1");
        QX_Controller::Instance()->Death();
        Frames(2);
        ASSERT_FALSE(Lines("lose_window").empty());
        // Removes the "scene_loaded" lines of the launch, so the first one found below is the
        // scene the button led to.
        Clear();
        Tap(c.button);
        // Up to 600 frames, ten seconds, because an ad plays between the tap and the new scene.
        for (int i = 0; i < 600 && Lines("scene_loaded").empty(); ++i) Frames(1);
        ASSERT_FALSE(Lines("scene_loaded").empty()) << "the window led nowhere";
        EXPECT_EQ(Lines("scene_loaded")[0]["scene"], c.next);
        ASSERT_FALSE(Lines("ad").empty());
        // Retry shows an interstitial and skipping a rewarded ad. The std::string makes == compare
        // the text; two plain char pointers would be compared by address.
        EXPECT_EQ(Lines("ad")[0]["kind"], std::string(c.next) == "Level1" ? "interstitial" : "rewarded");
    }
}

TEST_F(Screens, ChoosingFemaleOnIosSavesItAndPutsHerDefaultSkinFirst) {
    Launch(eng::Platform::IOS, "GenderSelect");
    Tap("GenderCanvas/FemaleButton");
    // Ends as soon as the scene changes, at the latest after one second.
    for (int i = 0; i < 60 && engine->scenes.ActiveScene().name == "GenderSelect"; ++i) Frames(1);
    EXPECT_EQ(engine->scenes.ActiveScene().name, "Level1");
    // The choice is stored as a number, 2 for female, and the trace reports the same value.
    EXPECT_EQ(engine->prefs.GetInt("gender"), 2);
    ASSERT_EQ(Lines("gender").size(), 1u);
    EXPECT_EQ(Lines("gender")[0]["value"], 2);
    DataManager* dm = DataManager::instance();
    // Checked step by step, since the next line reads the first entry of the list.
    ASSERT_TRUE(dm && dm->skinSettings && !dm->skinSettings->skinDatasList.empty());
    EXPECT_EQ(dm->skinSettings->skinDatasList[0]->id, dm->skinSettings->defaultFemaleSkinDataId);
}

// The interactive tutorial, step by step: the world is frozen while the finger is wrong and
// runs while it is right.
TEST_F(Screens, TheTutorialFreezesTimeUntilTheRightInput) {
    // In this cohort the launch arrives at the demonstration scene instead of a level.
    Launch(eng::Platform::Desktop, "tutorialVid", std::string("onboarding"));
    for (int i = 0; i < 60 * 15 && engine->scenes.ActiveScene().name != "tutorialInteractive"; ++i) Frames(1);
    ASSERT_EQ(engine->scenes.ActiveScene().name, "tutorialInteractive") << "the demonstration leads to the interactive tutorial";
    Frames(2);
    TutorialSequence* tut = TutorialSequence::Active();
    ASSERT_NE(tut, nullptr);
    eng::CanvasGroup* hint = tut->hintGroup.Get();
    const eng::Vec2 finger{540, 700};
    // Runs frames until the tutorial asks for the given input, for at most ten seconds. If the
    // input is already wanted it returns without a frame.
    auto waitFor = [&](TutorialSequence::Wanted w) {
        for (int i = 0; i < 60 * 10 && tut->wanted != w; ++i) Frames(1);
        ASSERT_EQ(tut->wanted, w);
    };
    // True when the time scale is still zero after the frames and the game clock has not moved at
    // all. Exact equality is right here because a stopped clock adds nothing. The caller must run
    // a frame after changing the input, or the clock is sampled before the tutorial has reacted.
    auto frozenFor = [&](int frames) {
        const double gt = engine->time.time;
        Frames(frames);
        return engine->time.timeScale == 0 && engine->time.time == gt;
    };
    waitFor(TutorialSequence::Wanted::hold);
    engine->input.QueuePointerDown(finger);
    Frames(3);
    EXPECT_EQ(engine->time.timeScale, 1) << "holding lets the crouch go on";
    engine->input.QueuePointerUp(finger);
    Frames(1);
    EXPECT_TRUE(frozenFor(30)) << "letting go during the crouch stops the world";
    EXPECT_EQ(hint->alpha, 1);
    engine->input.QueuePointerDown(finger);
    Frames(1);
    EXPECT_EQ(engine->time.timeScale, 1);
    EXPECT_EQ(hint->alpha, 0);

    waitFor(TutorialSequence::Wanted::release);
    EXPECT_TRUE(frozenFor(60)) << "at the bottom of the crouch a held finger keeps the world still";
    engine->input.QueuePointerUp(finger);
    Frames(1);
    EXPECT_EQ(engine->time.timeScale, 1);
    EXPECT_EQ(QX_Controller::Instance()->currentState, PawnState::push) << "the release jumps";

    // A press while the jump needs the finger off: frozen until it is lifted.
    engine->input.QueuePointerDown(finger);
    Frames(1);
    EXPECT_TRUE(frozenFor(30));
    EXPECT_EQ(hint->alpha, 1);
    engine->input.QueuePointerUp(finger);
    Frames(1);
    EXPECT_EQ(engine->time.timeScale, 1);

    waitFor(TutorialSequence::Wanted::hold);
    // No finger is down since the last release, which is the wrong input once a hold is wanted.
    EXPECT_TRUE(frozenFor(30)) << "waiting for the tuck";
    engine->input.QueuePointerDown(finger);
    Frames(1);
    EXPECT_EQ(engine->time.timeScale, 1);
    // The press that ends the freeze also reaches the player, whose state goes from push to pull.
    EXPECT_EQ(QX_Controller::Instance()->currentState, PawnState::pull);
    for (int i = 0; i < 60 * 10 && Lines("win_window").empty(); ++i) Frames(1);
    ASSERT_FALSE(Lines("win_window").empty()) << "landing on the platform ends the tutorial";
    EXPECT_EQ(engine->prefs.GetInt("tutDone"), 1);
    bool sawZero = false;
    // One zero among the recorded changes is enough, as the scale goes back to 1 after each
    // freeze.
    for (const auto& t : Lines("time_scale")) sawZero = sawZero || t["value"] == 0.0;
    EXPECT_TRUE(sawZero) << "the freezes are in the trace";
}

}  // namespace
