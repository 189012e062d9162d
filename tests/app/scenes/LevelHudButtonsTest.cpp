// The level HUD's buttons on the shipped first level reached from the boot scene, tapped through
// the input layer like a finger: restart, slow motion and the how-to-play window, all in the
// HUD's menu group, and none of their taps ever crouches, jumps or tucks the body. The torso
// helper's texts ("release to jump") are wired to the HUD.
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "app/ShippedLevels.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "game/core/QX_GAME.h"
#include "game/player/GameCore.h"
#include "game/player/QX_Controller.h"

namespace {

// Boots from a fresh data folder, waits for the boot scene to hand over to Level1 and keeps
// pointers to the controller and the UI system. The controller belongs to the loaded scene, so a
// test that reloads the level has to fetch it again through Instance().
class LevelHud : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetQuiet(true);
        engine = kit::MakeEngine(data.Str());
        ASSERT_TRUE(kit::LoadBoot(*engine));
        // The hand-over gets at most 120 frames, 2 s of game time; the assertion after the loop
        // reports a boot that never got there.
        for (int i = 0; i < 120 && engine->scenes.ActiveScene().name != "Level1"; ++i) engine->Frame(1.0 / 60.0);
        ASSERT_EQ(engine->scenes.ActiveScene().name, "Level1");
        Seconds(0.5);  // past the start delay
        qx = QX_Controller::Instance();
        ASSERT_NE(qx, nullptr);
        ui = engine->GetSystem<eng::UiSystem>();
    }
    void TearDown() override { engine->Shutdown(); }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest whole frame, so 2.0 / 60 gives 2 frames even if the
        // product comes out slightly under 2.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine->Frame(1.0 / 60.0);
    }
    eng::GameObject* Hud(const char* path) {
        GameCore* core = GameCore::Instance();
        return core ? core->gameObject->FindChild(path) : nullptr;
    }
    // Half-way across and at 0.4 of the height: a press here goes to the body and not to a button,
    // which the jump and crouch tests rely on.
    eng::Vec2 Centre() const { return {0.5f * static_cast<float>(engine->app.screenWidth), 0.4f * static_cast<float>(engine->app.screenHeight)}; }
    // A finger's tap: down, two frames, up, at a point.
    void Tap(eng::Vec2 at) {
        // The frames between the two events let the press be handled before the release arrives;
        // those after the release let its effect show before the caller checks.
        engine->input.QueuePointerDown(at);
        Seconds(2.0 / 60);
        engine->input.QueuePointerUp(at);
        Seconds(2.0 / 60);
    }
    // Asks the UI whether the button can be clicked before tapping, so an unreachable button is
    // reported by name and does not become a tap on whatever lies there. The assertions leave only
    // this helper; the calling test carries on after a failure.
    void Tap(eng::GameObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(ui->IsClickable(button)) << button->name << " cannot be tapped";
        Tap(ui->ClickAt(button));
    }

    // Declared before the engine so that it is destroyed after it: the folder outlives the engine
    // that uses it.
    kit::TempDir data;
    std::unique_ptr<eng::Engine> engine;
    QX_Controller* qx = nullptr;
    eng::UiSystem* ui = nullptr;
};

TEST_F(LevelHud, TheButtonsSitInTheMenuGroupAndAreWiredToTheController) {
    GameCore* core = GameCore::Instance();
    ASSERT_NE(core, nullptr);
    eng::GameObject* menu = core->menu.Get();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(qx->restartBtn.size(), 1u);
    for (eng::Button* b : {qx->restartBtn[0].Get(), qx->slowMoBtn.Get(), qx->howToPlayBtn.Get()}) {
        ASSERT_NE(b, nullptr);
        // The direct parent has to be the menu; a button nested one level deeper fails.
        EXPECT_EQ(b->gameObject->transform.Parent(), menu) << b->gameObject->name << " is not in the menu group";
    }
    ASSERT_NE(qx->slowMotionTag.Get(), nullptr);
    EXPECT_EQ(qx->slowMotionTag->transform.Parent(), menu);
    ASSERT_NE(qx->howToPlayWindow.Get(), nullptr);
    ASSERT_NE(qx->howToPlayCloseBtn.Get(), nullptr);
    ASSERT_NE(qx->helper.Get(), nullptr);
    EXPECT_TRUE(qx->helper->bShowHelpText);
    EXPECT_EQ(qx->helper->helpText.Get(), Hud("HelpText"));
    EXPECT_EQ(qx->helper->releaseToJumpText.Get(), Hud("ReleaseToJumpText"));
}

TEST_F(LevelHud, SlowMotionAndHowToPlayTapsToggleWithoutMovingTheBody) {
    eng::GameObject* tag = qx->slowMotionTag.Get();
    ASSERT_NE(tag, nullptr);
    Tap(qx->slowMoBtn->gameObject);
    EXPECT_DOUBLE_EQ(engine->time.timeScale, 0.6);
    EXPECT_TRUE(tag->ActiveInHierarchy());
    Tap(qx->slowMoBtn->gameObject);
    EXPECT_DOUBLE_EQ(engine->time.timeScale, 1.0);
    EXPECT_FALSE(tag->ActiveInHierarchy());

    Tap(qx->howToPlayBtn->gameObject);
    EXPECT_TRUE(qx->howToPlayWindow->ActiveInHierarchy());
    // Body control is off exactly while the window is open, so closing it has to clear the flag
    // again.
    EXPECT_TRUE(qx->bDisableControl);
    Tap(qx->howToPlayCloseBtn->gameObject);
    EXPECT_FALSE(qx->howToPlayWindow->ActiveInHierarchy());
    EXPECT_FALSE(qx->bDisableControl);

    // Four button taps have gone by; if the controller had taken one as a press, the state or
    // LevelStarted would have changed.
    EXPECT_EQ(qx->currentState, PawnState::def) << "a button tap crouched the body";
    EXPECT_FALSE(qx->LevelStarted) << "a button tap started the level";

    // In the air a tap on a button neither tucks nor stretches the body.
    engine->input.QueuePointerDown(Centre());
    // Holding for 0.4 s crouches the body and letting go jumps. A tenth of a second later it is
    // still in push, the state the next tap must leave alone.
    Seconds(0.4);
    engine->input.QueuePointerUp(Centre());
    Seconds(0.1);
    ASSERT_EQ(qx->currentState, PawnState::push);
    Tap(qx->slowMoBtn->gameObject);
    EXPECT_EQ(qx->currentState, PawnState::push) << "a button tap in the air tucked the body";
    // The changed speed proves that the tap reached the button, so the unchanged state is not the
    // result of a missed tap.
    EXPECT_DOUBLE_EQ(engine->time.timeScale, 0.6);
}

TEST_F(LevelHud, RestartReloadsTheLevelAndTheTapIsNotAJump) {
    int loads = 0;
    // The subscription comes after SetUp has loaded Level1, so only the reload is counted.
    int token = engine->trace.listeners.Subscribe([&](std::string_view ev, const nlohmann::ordered_json& j) {
        if (ev == "scene_loaded" && j["scene"] == "Level1") ++loads;
    });
    eng::Button* restart = qx->restartBtn[0].Get();
    ASSERT_NE(restart, nullptr);
    Tap(restart->gameObject);
    Seconds(0.1);
    engine->trace.listeners.Unsubscribe(token);
    EXPECT_EQ(loads, 1) << "the restart button did not reload the level";
    // The fixture's qx was taken before the reload, so the controller is looked up again and not
    // read through the old pointer.
    QX_Controller* fresh = QX_Controller::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->currentState, PawnState::def);
}

TEST_F(LevelHud, TheHelpTextShowsOnTheFloorAndReleaseToJumpOnlyWhileHeldUpright) {
    RZ_Helper* helper = qx->helper.Get();
    eng::GameObject* help = Hud("HelpText");
    eng::GameObject* release = Hud("ReleaseToJumpText");
    ASSERT_NE(help, nullptr);
    ASSERT_NE(release, nullptr);
    Seconds(0.5);
    EXPECT_TRUE(help->ActiveInHierarchy()) << "the body stands still on the floor";
    EXPECT_FALSE(release->ActiveInHierarchy());
    // Held on the floor, the text follows the body's lean: it shows exactly while the torso is
    // within angleToRelease of the correction direction.
    engine->input.QueuePointerDown(Centre());
    // Two findings over 90 frames (1.5 s) of holding: whether the text appeared at all, and
    // whether it appeared when it should not. Without the first, a text that never shows would
    // pass the second.
    bool shown = false, wrong = false;
    for (int i = 0; i < 90; ++i) {
        engine->Frame(1.0 / 60.0);
        // Frames without floor contact are not judged, as the rule is about a body held on the
        // floor.
        if (!helper->bHitFloor) continue;
        // The lean can have either sign, so its size is what counts against the limit.
        const bool upright = std::fabs(helper->angle) < helper->angleToRelease;
        eng::Rigidbody* rb = helper->rb.Get();
        // The dot product is the squared speed, so velocityHelper is compared here as a limit on
        // speed squared, with no square root taken.
        const bool slow = rb && glm::dot(rb->GetVelocity(), rb->GetVelocity()) <= helper->velocityHelper;
        if (release->ActiveInHierarchy()) shown = true;
        // A visible text counts as wrong only for a leaning body that is also slow; a faster one
        // is left out of the verdict.
        if (release->ActiveInHierarchy() && !upright && slow) wrong = true;
    }
    EXPECT_FALSE(wrong) << "\"release to jump\" showed while the body leaned past angleToRelease";
    engine->input.QueuePointerUp(Centre());
    Seconds(2.0 / 60);
    EXPECT_FALSE(release->ActiveInHierarchy()) << "the release hides it";
    EXPECT_TRUE(shown) << "\"release to jump\" never showed during a held crouch";
}

TEST_F(LevelHud, LevelInfoHidesAndShowsTheScoreBestCoinsAndProgressTogether) {
    QX_GAME* game = QX_GAME::Instance();
    GameCore* core = GameCore::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(core, nullptr);
    const std::vector<eng::GameObject*> info = {game->scoreText->gameObject, game->highScoreText->gameObject, game->coinsIcon.Get(),
                                                game->coinsBackground.Get(), core->progressBarUI.Get()};
    // Hiding comes first, so the second round also proves that a hide can be undone.
    for (bool visible : {false, true}) {
        if (visible) qx->ShowAllLevelInfo();
        else qx->HideAllLevelInfo();
        for (eng::GameObject* go : info) {
            ASSERT_NE(go, nullptr);
            EXPECT_EQ(go->ActiveInHierarchy(), visible) << go->name;
        }
    }
}

TEST_F(LevelHud, TheProgressBarFillsTowardTheGoalAndNotWhileTheBodyGoesBack) {
    GameCore* core = GameCore::Instance();
    ASSERT_NE(core, nullptr);
    eng::Image* bar = core->progressBar.Get();
    eng::Rigidbody* body = qx->bodyMain.Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(body, nullptr);
    ASSERT_GT(qx->levelLength, 0);
    // A course may run toward higher or lower z; this sign lets the cases below speak only of the
    // fraction covered.
    const float toGoal = qx->goalZ >= qx->startZ ? 1.0f : -1.0f;
    const eng::Vec3 start = body->transform().GetPosition();
    struct Case {
        float along;  // fraction of the course covered toward the goal
        float fill;
    };
    // Going from 0.5 to 0.25 shows that the bar follows the body back down and keeps no best
    // value. Behind the start it stays at 0, and 1.2, past the goal, is held to 1.
    for (const Case& c : {Case{0.5f, 0.5f}, Case{0.25f, 0.25f}, Case{-0.1f, 0}, Case{-0.5f, 0}, Case{1.2f, 1}}) {
        eng::Vec3 p = start;
        // For example, with startZ 10, a goal at lower z and a length of 40, a quarter of the
        // course gives z = 10 - 0.25 * 40 = 0.
        p.z = qx->startZ + toGoal * c.along * qx->levelLength;
        body->transform().SetPosition(p);
        // Update is called directly, without an engine frame, so physics cannot move the body
        // between placing it and reading the bar.
        qx->Update();
        EXPECT_NEAR(bar->fillAmount, c.fill, 1e-4f) << "covered " << c.along << " of the course";
    }
}

// Every shipped level wires the same HUD: a level whose scene forgets the wiring shows buttons
// that do nothing.
class LevelHudWiring : public ::testing::TestWithParam<int> {};

TEST_P(LevelHudWiring, TheButtonsAndHelpTextsReachTheController) {
    eng::Log::SetQuiet(true);
    kit::TempDir data;
    auto engine = kit::MakeEngine(data.Str());
    ASSERT_TRUE(kit::LoadBoot(*engine));
    // The parameter is an index into the shipped levels list, not a build index, so the scene is
    // then looked up by name.
    const std::string& name = apptest::ShippedLevels()[static_cast<size_t>(GetParam())];
    const eng::SceneInfo* scene = engine->scenes.Find(name);
    ASSERT_NE(scene, nullptr) << name;
    std::string error;
    // The level is loaded straight from the boot scene, without playing through the ones before
    // it; a failed load reports the loader's own error text.
    ASSERT_TRUE(engine->scenes.LoadSceneNow(*scene, &error)) << error;
    // One frame runs before the wiring is read, so that the level's objects have had their
    // start-up.
    engine->Frame(1.0 / 60.0);
    QX_Controller* qx = QX_Controller::Instance();
    GameCore* core = GameCore::Instance();
    ASSERT_NE(qx, nullptr);
    ASSERT_NE(core, nullptr);
    ASSERT_EQ(qx->restartBtn.size(), 1u) << name;
    for (eng::Button* b : {qx->restartBtn[0].Get(), qx->slowMoBtn.Get(), qx->howToPlayBtn.Get(), qx->howToPlayCloseBtn.Get()})
        EXPECT_NE(b, nullptr) << name;
    EXPECT_NE(qx->slowMotionTag.Get(), nullptr) << name;
    EXPECT_NE(qx->howToPlayWindow.Get(), nullptr) << name;
    ASSERT_NE(qx->helper.Get(), nullptr);
    EXPECT_EQ(qx->helper->helpText.Get(), core->gameObject->FindChild("HelpText")) << name;
    EXPECT_EQ(qx->helper->releaseToJumpText.Get(), core->gameObject->FindChild("ReleaseToJumpText")) << name;
    engine->Shutdown();
}

// Each case carries its level's name, so a failure shows which scene lost its wiring. GoogleTest
// needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, LevelHudWiring, ::testing::ValuesIn(apptest::ShippedLevelIndices()),
                         [](const ::testing::TestParamInfo<int>& p) { return apptest::ShippedLevels()[static_cast<size_t>(p.param)]; });

}  // namespace
