/*
 * Checks how a quality level travels from its JSON asset to the systems that obey it. An engine
 * without a project supplies the shipped levels; a test then picks one with SetLevel and builds a
 * frame before reading the physics and the frame description. Other tests feed in broken assets,
 * set the physics cap directly, or combine the screen's scale with the level's. Each test makes
 * its own engine, so a level or scale set in one does not reach the next.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/quality/QualitySystem.h"
#include "engine/view/FrameBuilder.h"

namespace {

using eng::QualitySystem;

std::unique_ptr<eng::Engine> ShippedEngine() {
    eng::EngineConfig cfg;
    cfg.loadProject = false;
    return std::make_unique<eng::Engine>(cfg);
}

TEST(QualityLevels, TheShippedLevelsLoadLowestFirstAndOnlyTheLowestCapsThePhysics) {
    auto engine = ShippedEngine();
    QualitySystem& q = QualitySystem::Of(*engine);
    // Stops the test here if the count is wrong, since the lines below index up to 2.
    ASSERT_EQ(q.Count(), 3);
    EXPECT_EQ(q.Levels()[0].name, "Low");
    EXPECT_EQ(q.Levels()[2].name, "High");
    EXPECT_GT(q.Levels()[0].solverPassCap, 0);
    // A cap of 0 means no cap, not zero passes.
    EXPECT_EQ(q.Levels()[1].solverPassCap, 0) << "the middle level, where unknown devices start, keeps the ragdoll's budget";
    EXPECT_EQ(q.Levels()[2].solverPassCap, 0);
    EXPECT_LT(q.Levels()[0].render.resolutionScale, q.Levels()[2].render.resolutionScale);
    EXPECT_EQ(q.Level(), 1) << "the asset's start level stands until something picks one";
    EXPECT_EQ(q.device.graphicsMemoryMB, 0) << "no window has described a graphics device";
}

TEST(QualityLevels, ABrokenAssetNamesItsFileAndField) {
    // The process id keeps test processes running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("somersault-qlevels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data/quality");
    struct Case {
        const char* text;
        const char* mentions;
    };
    for (const Case& c : {Case{R"({"levels": [{"name": "Low", "render": {"resolutionScale": 0.2}}]})", "resolutionScale"},
                          Case{R"({"levels": [{"name": "Low", "render": {"shadows": "Soft"}}]})", "shadows"},
                          Case{R"({"levels": [{"name": "Low", "solverPassCap": -3}]})", "solverPassCap"},
                          Case{R"({"levels": []})", "levels"}}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it. Opening it also discards the previous case's text.
        std::ofstream(dir / "data/quality/QualityLevels.json") << c.text;
        eng::Assets assets(dir.string());
        std::string err;
        // The checks in this loop are EXPECT, not ASSERT, so a failing case still lets the loop
        // reach the clean-up below.
        EXPECT_EQ(eng::QualityLevelList::Load(assets, &err), nullptr) << c.text;
        EXPECT_NE(err.find("data/quality/QualityLevels.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }
    std::filesystem::remove_all(dir);
}

// The level's cap is in passes per fixed step over all substeps; it lowers, never raises.
TEST(QualityPhysics, TheLevelCapLowersTheSceneDemandButNeverRaisesIt) {
    struct Case {
        int asked, substeps, cap, expected;
    };
    // The cap is divided by the substeps and the smaller number wins: 60 / 3 = 20 lowers 30 to 20,
    // while 180 / 3 = 60 leaves it at 30. The last case gives 2 / 3 = 0 in whole numbers, which is
    // raised to 1 so that the solver still runs.
    for (const Case& c : {Case{30, 3, 0, 30}, Case{30, 3, 60, 20}, Case{30, 3, 180, 30}, Case{30, 3, 255, 30}, Case{10, 3, 60, 10},
                          Case{20, 2, 60, 20}, Case{30, 3, 2, 1}}) {
        auto engine = ShippedEngine();
        auto& physics = engine->AddSystem<eng::PhysicsWorld>(*engine);
        physics.SetSolverIterations(c.asked);
        physics.SetSubsteps(c.substeps);
        physics.SetSolverPassCap(c.cap);
        EXPECT_EQ(physics.EffectiveSolverIterations(), c.expected) << c.asked << " x " << c.substeps << " under " << c.cap;
        EXPECT_EQ(physics.SolverIterations(), c.asked) << "the scene's demand is kept for when the cap lifts";
    }
}

TEST(QualityPhysics, TheCurrentLevelReachesThePhysicsAndTheFrame) {
    auto engine = ShippedEngine();
    auto& physics = engine->AddSystem<eng::PhysicsWorld>(*engine);
    QualitySystem& q = QualitySystem::Of(*engine);
    physics.SetSolverIterations(30);
    physics.SetSubsteps(3);
    eng::FrameBuilder builder;
    eng::render::FrameDesc frame;
    // Starts at a value that is no level, so that an announcement of level 0 can be told from
    // none.
    int announced = -1;
    q.levelChanged.Subscribe([&](int level) { announced = level; });

    q.SetLevel(0);
    builder.Build(*engine, frame);
    EXPECT_EQ(announced, 0);
    // The cap counts passes over all substeps; the shipped low level keeps what the ragdoll needs.
    EXPECT_EQ(physics.EffectiveSolverIterations(), std::min(30, q.Levels()[0].solverPassCap / 3));
    EXPECT_FLOAT_EQ(frame.quality.resolutionScale, q.Levels()[0].render.resolutionScale);
    EXPECT_EQ(frame.quality.particleBudget, q.Levels()[0].render.particleBudget);
    EXPECT_FLOAT_EQ(frame.quality.farClip, q.Levels()[0].render.farClip);

    q.SetLevel(7);  // past the top: the top
    builder.Build(*engine, frame);
    EXPECT_EQ(q.Level(), 2);
    // The top level has no cap, so the full demand of 30 returns without being set again.
    EXPECT_EQ(physics.EffectiveSolverIterations(), 30);
    EXPECT_EQ(frame.quality.shadows, eng::render::ShadowMode::Map);
}

TEST(QualityScreen, TheScreenScaleIsClampedAndMultipliesTheLevelsOwn) {
    auto engine = ShippedEngine();
    QualitySystem& q = QualitySystem::Of(*engine);
    q.SetLevel(2);
    struct Case {
        float asked, expected;
    };
    // The scale is held between 0.5 and 1, so 0.3 becomes 0.5 and 1.2 becomes 1.
    for (const Case& c : {Case{0.3f, 0.5f}, Case{1.2f, 1.0f}, Case{0.75f, 0.75f}, Case{1.0f, 1.0f}}) {
        q.SetScreenScale(c.asked);
        EXPECT_FLOAT_EQ(q.Render().resolutionScale, c.expected) << c.asked;
    }
    q.SetScreenScale(0.8f);
    q.SetLevel(0);  // 0.6 of the level under 0.8 of the screen is below the floor
    // The limit applies to the product as well: 0.6 * 0.8 = 0.48 is raised to 0.5. The screen
    // scale was set before the level changed, so it has to survive the change.
    EXPECT_FLOAT_EQ(q.Render().resolutionScale, 0.5f);
}

TEST(QualityClock, APosedFrameTimeCountsTheFramesSuchADeviceWouldDraw) {
    auto engine = ShippedEngine();
    QualitySystem& q = QualitySystem::Of(*engine);
    engine->RunFor(2.0);
    // With no frame time posed, the count is simply the engine's own.
    EXPECT_EQ(q.MeasuredFrameCount(), engine->time.frameCount);
    q.measuredFrameSeconds = 0.1;
    // The two seconds already run are counted again at the posed rate, 2.0 / 0.1 = 20, although
    // the frame time was set after the run.
    EXPECT_EQ(q.MeasuredFrameCount(), 20);
}

}  // namespace
