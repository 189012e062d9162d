/*
 * Covers the components that react to the quality level: the banner, the frame rate, the cameras,
 * the debug label and the optimization toggler. Each scene case puts its component on a bare
 * engine and runs it briefly, so that the component has started before it is driven. For the
 * banner and the frame rate, level changes go through AutoQuality::SetQualityLevel and the effect
 * is read straight after the call. The toggler works the other way round: it sets the engine's
 * level itself.
 */
#include <gtest/gtest.h>

#include "QualityTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/view/Camera.h"
#include "game/quality/BannerOptimizer.h"
#include "game/quality/DebugQuality.h"
#include "game/quality/FrameRateQualityController.h"
#include "game/quality/OptimizationToggler.h"
#include "game/quality/QualityControllers.h"

namespace {

using namespace Tarvex::Analysis::Optimization;
using qkit::QualityEngine;

// The caller gets a plain pointer and frees nothing. A component may destroy its own object during
// a later run, so a pointer is only good while its object lives.
template <class T>
T* Make(eng::Engine& engine, const char* name) {
    eng::GameObject* go = engine.world.CreateObject(name);
    return go->AddComponent<T>();
}

// Level 1 is forced, so the banner's first state comes from the ranking made after
// InitAutoQuality, not from a call to SetQualityLevel.
TEST(BannerOptimizer, TheLowestLevelHidesTheBannerTheMiddleShowsItAndTheTopLeavesIt) {
    QualityEngine q(nlohmann::json{{"refreshQuality", false}, {"forceQualityIndex", 1}, {"reuseSavedRank", false}});
    auto* banner = Make<BannerOptimizer>(*q.engine, "Banner");
    q.Run(0.1);
    banner->InitAutoQuality();
    q.Run(0.1);
    EXPECT_TRUE(Halyard::IsBannerShown()) << "level 1";
    struct Step {
        int level;
        bool shown;
    };
    // Level 2 is visited once with the banner hidden and once with it shown. Only the pair proves
    // that it leaves the banner alone: a level that always hid or always showed it would fail one
    // of them.
    for (const Step& s : {Step{0, false}, Step{2, false}, Step{1, true}, Step{2, true}}) {
        AutoQuality::SetQualityLevel(s.level);
        EXPECT_EQ(Halyard::IsBannerShown(), s.shown) << "level " << s.level;
    }
}

TEST(BannerOptimizer, OnIOSItNeitherSubscribesNorStartsAutomaticQuality) {
    QualityEngine q(nullptr, eng::Platform::IOS);
    auto* banner = Make<BannerOptimizer>(*q.engine, "Banner");
    q.Run(0.1);
    banner->InitAutoQuality();
    // Three seconds is longer than one 2 s sampling span, so a loop started by mistake would have
    // had time to act.
    q.Run(3);
    EXPECT_EQ(banner->currPerf, PerfLevel::NONE);
    EXPECT_TRUE(q.quality.empty()) << "no ranking";
}

// The component that starts first stays the instance. The later one takes its whole object with
// it, so the name can no longer be found.
TEST(BannerOptimizer, ASecondOneDestroysItself) {
    QualityEngine q;
    auto* first = Make<BannerOptimizer>(*q.engine, "Banner");
    Make<BannerOptimizer>(*q.engine, "Banner (copy)");
    q.Run(0.1);
    EXPECT_EQ(BannerOptimizer::Instance(), first);
    EXPECT_EQ(q.engine->world.Find("Banner (copy)"), nullptr);
}

TEST(OptimizationToggler, ThePresetPutsTheEngineAtLevelZeroAtEverySceneStart) {
    QualityEngine q;
    q.engine->AddSystem<eng::PhysicsWorld>(*q.engine);
    // Starting from level 2 makes the drop to 0 visible.
    q.Quality().SetLevel(2);
    auto* cam = Make<eng::Camera>(*q.engine, "Main Camera");
    cam->gameObject->tag = "MainCamera";
    auto* fog = Make<FogPlaneSwitcher>(*q.engine, "Fog");
    eng::GameObject* og = q.engine->world.CreateObject("ogFog");
    eng::GameObject* opti = q.engine->world.CreateObject("optiFog");
    fog->ogFog = og;
    fog->optiFog = opti;
    // The toggler is handed neither the camera nor the fog switcher and has to find both, so they
    // are created before it.
    auto* toggler = Make<OptimizationToggler>(*q.engine, "Toggler");
    q.Run(0.1);
    EXPECT_TRUE(toggler->OptiEnabled);
    EXPECT_EQ(q.Quality().Level(), 0);
    EXPECT_FLOAT_EQ(cam->farClipPlane, OptimizationToggler::kOptiFarClip);
    EXPECT_TRUE(opti->ActiveSelf());
    EXPECT_FALSE(og->ActiveSelf());
    // Switching the preset off goes to level 1, not back to the 2 that was set before the toggler
    // started.
    toggler->SetOpti(false);
    EXPECT_EQ(q.Quality().Level(), 1);
    EXPECT_FLOAT_EQ(cam->farClipPlane, OptimizationToggler::kFullFarClip);
    EXPECT_FALSE(opti->ActiveSelf());
    EXPECT_TRUE(og->ActiveSelf());
}

// Physics is given its 30 iterations before the toggler exists, and the effective count must still
// be 30 under either preset.
TEST(OptimizationToggler, ItsSolverBudgetsStandAboveTheRagdollsOwn) {
    QualityEngine q;
    auto& physics = q.engine->AddSystem<eng::PhysicsWorld>(*q.engine);
    physics.SetSolverIterations(30);
    physics.SetSubsteps(3);
    auto* toggler = Make<OptimizationToggler>(*q.engine, "Toggler");
    q.Run(0.1);
    for (bool on : {true, false}) {
        toggler->SetOpti(on);
        EXPECT_EQ(physics.EffectiveSolverIterations(), 30) << (on ? "optimized" : "full");
    }
}

// The rate list covers two of the three levels. Level 1 is set first because the engine is already
// at 0, so the later return to 0 is a real change.
TEST(FrameRateQualityController, TheTargetFrameRateFollowsTheLevel) {
    QualityEngine q(nlohmann::json{{"refreshQuality", false}, {"forceQualityIndex", 0}, {"reuseSavedRank", false}});
    AutoQuality::Initialize();
    q.Run(0.1);
    auto* rate = Make<FrameRateQualityController>(*q.engine, "FrameRate");
    rate->frameRatePerLevel = {30, 60};
    q.Run(0.1);
    AutoQuality::SetQualityLevel(1);
    EXPECT_EQ(q.engine->time.targetFrameRate, 60);
    AutoQuality::SetQualityLevel(0);
    EXPECT_EQ(q.engine->time.targetFrameRate, 30);
    AutoQuality::SetQualityLevel(2);  // no rate given for it: the last one stands
    EXPECT_EQ(q.engine->time.targetFrameRate, 30);
}

TEST(CameraController, KeepsTheCamerasOfTheLoadedScenes) {
    const std::string name = std::string(kNamespace) + ".CameraController";
    QualityEngine q(nlohmann::json{{"refreshQuality", false}, {"activeControllers", {name}}});
    Make<eng::Camera>(*q.engine, "Cam A");
    Make<eng::Camera>(*q.engine, "Cam B");
    AutoQuality::Initialize();
    q.Run(0.1);
    ASSERT_EQ(AutoQuality::Controllers().size(), 1u);
    // The list holds controllers by their base type and keeps ownership; the cast only borrows the
    // pointer to reach the camera count.
    auto* cameras = dynamic_cast<CameraController*>(AutoQuality::Controllers()[0].get());
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras->ComponentCount(), 2u);
}

// Two decimals are kept even for whole numbers, and commas group the thousands: 1234.5 becomes
// 1,234.50.
TEST(DebugQuality, TheLabelShowsTheFrameRateWithGroupedThousandsAndTheLevelName) {
    EXPECT_EQ(DebugQuality::Format(59.5f, "Medium"), "FPS: 59.50 Quality: Medium");
    EXPECT_EQ(DebugQuality::Format(1234.5f, "High"), "FPS: 1,234.50 Quality: High");
    EXPECT_EQ(DebugQuality::Format(0, "Low"), "FPS: 0.00 Quality: Low");
}

}  // namespace
