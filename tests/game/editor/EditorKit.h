// A small engine for the editor's tests: the UI and editor types registered, the UI system
// installed, a data folder of its own (kept across a "restart": a second engine on the same
// folder) and pointer helpers on the 1080x1920 reference screen.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/editor/EditorTypes.h"
#include "support/EngineKit.h"

namespace editortest {

class Rig {
public:
    explicit Rig(const std::string& dataDir) {
        eng::RegisterUiTypes();
        game::RegisterEditorTypes();
        eng::EngineConfig cfg;
        cfg.dataDir = dataDir;
        engine = std::make_unique<eng::Engine>(cfg);
        engine->MakeCurrent();
        ui = &engine->AddSystem<eng::UiSystem>(*engine);
        engine->trace.listeners.Subscribe([this](std::string_view event, const nlohmann::ordered_json& line) {
            events.push_back(std::string(event));
            lines.push_back(line);
        });
    }
    ~Rig() {
        engine->prefs.Commit();
        engine.reset();  // its last trace lines reach the lists below while they still exist
    }

    eng::GameObject* Prefab(const std::string& path) { return eng::InstantiatePrefab(*engine, path); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
    }
    void Press(eng::Vec2 p) {
        engine->input.QueuePointerDown(p);
        Frame();
    }
    void Release(eng::Vec2 p) {
        engine->input.QueuePointerUp(p);
        Frame();
    }
    void MoveTo(eng::Vec2 p) {
        engine->input.QueuePointerMove(p);
        Frame();
    }
    void Click(eng::Vec2 p) {
        Press(p);
        Release(p);
    }
    void Type(const std::string& keys) {
        for (char c : keys) {
            engine->input.QueueKey(std::string(1, c));
            Frame();
        }
    }
    eng::Vec2 CentreOf(eng::GameObject* go) { return ui->ClickAt(go); }
    void Click(eng::GameObject* go) { Click(CentreOf(go)); }

    std::unique_ptr<eng::Engine> engine;
    eng::UiSystem* ui = nullptr;
    std::vector<std::string> events;
    std::vector<nlohmann::ordered_json> lines;
};

}  // namespace editortest
