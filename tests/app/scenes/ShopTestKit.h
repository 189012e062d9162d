// A shipped level reached from the boot scene with a saved state seeded first (coins, owned
// skins, the level), for the shop tests: taps through the input layer and the trace's events.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/core/LevelManager.h"
#include "game/core/QX_GAME.h"
#include "game/player/GameCore.h"

namespace shoptest {

struct Event {
    std::string name;
    nlohmann::ordered_json data;
};

class Level {
public:
    // levelIndex 4 is Level5, the first level that shows the shop buttons; below 0 the data
    // folder's own level (a fresh one: Level1).
    Level(const std::string& dataDir, eng::Platform platform, std::optional<std::string> cohort,
          std::function<void(eng::Prefs&)> seed, int levelIndex = 4) {
        eng::Log::SetQuiet(true);
        engine = kit::MakeEngine(dataDir, platform, cohort);
        if (levelIndex >= 0) {
            engine->prefs.SetInt(LevelManager::kCurrentKey, levelIndex);
            engine->prefs.SetInt(LevelManager::kFakeKey, levelIndex);
        }
        if (platform == eng::Platform::IOS) engine->prefs.SetInt("gender", 1);  // past the gender choice
        if (seed) seed(engine->prefs);
        token = engine->trace.listeners.Subscribe([this](std::string_view ev, const nlohmann::ordered_json& j) {
            events.push_back({std::string(ev), j});
        });
        ok = kit::LoadBoot(*engine);
        const std::string want = "Level" + std::to_string(levelIndex < 0 ? 1 : levelIndex + 1);
        for (int i = 0; ok && i < 240 && engine->scenes.ActiveScene().name != want; ++i) engine->Frame(1.0 / 60.0);
        ok = ok && engine->scenes.ActiveScene().name == want;
        Seconds(0.5);
        ui = engine->GetSystem<eng::UiSystem>();
    }
    ~Level() {
        engine->trace.listeners.Unsubscribe(token);
        engine->Shutdown();
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine->Frame(1.0 / 60.0);
    }
    // A finger's tap on a UI object; false when it cannot be tapped (hidden, covered, off the strip).
    bool Tap(eng::GameObject* go) {
        if (!go || !ui->IsClickable(go)) return false;
        const eng::Vec2 at = ui->ClickAt(go);
        engine->input.QueuePointerDown(at);
        Seconds(2.0 / 60);
        engine->input.QueuePointerUp(at);
        Seconds(2.0 / 60);
        return true;
    }
    eng::GameObject* Hud(const std::string& path) {
        GameCore* core = GameCore::Instance();
        return core ? core->gameObject->FindChild(path) : nullptr;
    }
    std::vector<Event> Named(const std::string& name) const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    std::string Saved(const std::string& key) { return engine->prefs.GetString(key); }

    std::unique_ptr<eng::Engine> engine;
    eng::UiSystem* ui = nullptr;
    std::vector<Event> events;
    bool ok = false;

private:
    int token = 0;
};

}  // namespace shoptest
