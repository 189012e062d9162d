// The gameplay camera keeps the player's body in the picture: in level 1 and a level of every
// theme, played by the built-in player from the boot scene, the body's torso and head stay
// inside the portrait screen, clear of its edges, on every frame the camera follows (until
// the reward orbit takes over or the body falls to its death). While a portal has the body
// hidden and moved, the camera is allowed its glide to catch up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "GameTestKit.h"
#include "app/RunTest.h"
#include "app/ShippedLevels.h"
#include "engine/core/Log.h"
#include "engine/view/Camera.h"
#include "game/core/LevelManager.h"
#include "game/player/AutoPlayer.h"
#include "game/ui/ScreenAutoPlayer.h"
#include "game/world/QX_CameraSystem.h"

namespace {

class CameraFraming : public ::testing::TestWithParam<const char*> {};

TEST_P(CameraFraming, BodyStaysInsideTheScreenWhileTheCameraFollows) {
    eng::Log::SetQuiet(true);
    const std::string name = GetParam();
    const auto& levels = apptest::ShippedLevels();
    const auto at = std::find(levels.begin(), levels.end(), name);
    ASSERT_NE(at, levels.end());
    const int index = static_cast<int>(at - levels.begin());
    const std::string data = apptest::TempDir("camera-framing-" + name);
    auto engine = kit::MakeEngine(data, eng::Platform::Desktop, std::string("Default"));
    engine->prefs.SetInt(LevelManager::kCurrentKey, index);
    engine->prefs.SetInt(LevelManager::kFakeKey, index);
    ScreenAutoPlayer::Install(*engine);
    ASSERT_TRUE(kit::LoadBoot(*engine));
    AutoPlayer player(*engine);
    bool hidden = false, dead = false;
    int token = engine->trace.listeners.Subscribe([&](std::string_view ev, const nlohmann::ordered_json& j) {
        if (ev == "teleport") hidden = j["phase"] != "appear";
        if (ev == "death") dead = true;
    });

    // Margins: a tenth of the width, a twentieth of the height (the HUD's bars sit there).
    const float w = static_cast<float>(engine->app.screenWidth), h = static_cast<float>(engine->app.screenHeight);
    int followed = 0, outside = 0;
    std::string worst;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        player.Tick();
        engine->Frame(1.0 / 60.0);
        auto* cam = QX_CameraSystem::Instance();
        eng::Camera* view = eng::Camera::Main();
        eng::GameObject* head = engine->world.Find("Player/Pelvis/MiddleSpine/Spine/Head");
        eng::GameObject* pelvis = engine->world.Find("Player/Pelvis");
        if (!cam || !view || !head || !pelvis || engine->scenes.ActiveScene().name != name) continue;
        if (cam->cameraState != CameraState::Normal || dead) break;
        if (hidden) continue;
        ++followed;
        for (eng::GameObject* part : {pelvis, head}) {
            const eng::Vec3 p = view->WorldToScreenPoint(part->transform.GetPosition());
            const bool in = p.z > 0 && p.x > 0.1f * w && p.x < 0.9f * w && p.y > 0.05f * h && p.y < 0.95f * h;
            if (!in) {
                ++outside;
                if (worst.empty())
                    worst = part->name + " at screen (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") at t " +
                            std::to_string(engine->time.time);
            }
        }
    }
    engine->trace.listeners.Unsubscribe(token);
    EXPECT_GT(followed, 60) << name << ": the camera never followed the body";
    EXPECT_EQ(outside, 0) << name << ": the body left the picture, first " << worst;
    engine.reset();
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Shipped, CameraFraming, ::testing::Values("Level1", "Level7", "Level12", "Level18"));

}  // namespace
