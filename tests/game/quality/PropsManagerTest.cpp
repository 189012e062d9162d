/*
 * Checks PropsManager's grid and its rotation against a prefab written to a temporary asset
 * folder, which must exist before the engine starts on it and is removed at the end.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/view/ViewTypes.h"
#include "game/quality/PropsManager.h"
#include "game/quality/QualityTypes.h"

namespace {

TEST(PropsManager, LaysOutItsGridAndTurnsEveryCopyAboutTheUpAxis) {
    eng::Log::SetQuiet(true);
    eng::RegisterViewTypes();
    game::RegisterQualityTypes();
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    auto dir = std::filesystem::temp_directory_path() / ("somersault-props-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "prefabs");
    std::ofstream(dir / "prefabs/Prop.json") << R"({"name": "Prop", "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]})";
    eng::EngineConfig cfg;
    cfg.loadProject = false;
    cfg.assetDir = dir.string();
    eng::Engine engine(cfg);
    auto* props = engine.world.CreateObject("Props")->AddComponent<PropsManager>();
    props->_row = 3;
    props->_line = 2;
    props->step = 4;
    props->rotateSpeed = 90;
    props->prefab = "prefabs/Prop.json";
    engine.Frame(1.0 / 60.0);
    ASSERT_EQ(props->spheres.size(), 6u);
    // Copy (i, j) stands at x = -step * rows / 2 + i * step, y = -5, z = j * step.
    const eng::Vec3 last = props->spheres.back().Get()->transform.GetPosition();
    // The last of the 3 x 2 copies is i = 2, j = 1, so x = -6 + 8 = 2 and z = 4.
    EXPECT_FLOAT_EQ(last.x, -4.0f * 3 / 2 + 2 * 4.0f);
    EXPECT_FLOAT_EQ(last.y, -5.0f);
    EXPECT_FLOAT_EQ(last.z, 4.0f);
    engine.RunFor(1.0);
    // The angle is compared with fixed time because it advances in fixed steps: 90 degrees for
    // each second of them.
    EXPECT_NEAR(props->angle, 90.0f * static_cast<float>(engine.time.fixedTime), 1e-3);
    const eng::Vec3 euler = eng::QuatToEuler(props->spheres.front().Get()->transform.GetRotation());
    EXPECT_NEAR(euler.y, props->angle, 0.05);
    EXPECT_NEAR(euler.x, 0, 0.05);
    std::filesystem::remove_all(dir);
}

}  // namespace
