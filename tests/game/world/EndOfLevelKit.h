// The engine for end-of-level tests: every type a level's end uses registered, the services a
// level runs with installed (physics, tweens, haptics, UI), and builders for the small scenes
// the cases need: a flip controller with a body, a camera system, a win screen.
#pragma once
#include <algorithm>
#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/view/Camera.h"
#include "engine/view/ViewTypes.h"
#include "game/core/CoreTypes.h"
#include "game/meta/MetaTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/player/QX_Controller.h"
#include "game/publisher/PublisherTypes.h"
#include "game/race/RaceTypes.h"
#include "game/scoring/ScoringTypes.h"
#include "game/shop/ShopTypes.h"
#include "game/ui/LevelWinUI.h"
#include "game/ui/UiGameTypes.h"
#include "game/world/QX_CameraSystem.h"
#include "game/world/WorldTypes.h"
#include "support/EngineKit.h"

namespace kit {

// Passed as a function to MakeEngineWith, together with InstallEndOfLevel, so that each EndOfLevel
// builds its engine with the same set of types.
inline void RegisterEndOfLevel() {
    eng::RegisterViewTypes();
    eng::RegisterAudioTypes();
    eng::RegisterUiTypes();
    eng::RegisterPhysicsTypes();
    eng::RegisterAnimTypes();
    eng::RegisterParticleTypes();
    game::RegisterPublisherTypes();
    game::RegisterShopTypes();
    game::RegisterCoreTypes();
    game::RegisterPlayerTypes();
    game::RegisterScoringTypes();
    game::RegisterWorldTypes();
    game::RegisterRaceTypes();
    game::RegisterUiGameTypes();
    game::RegisterMetaTypes();  // the player carries the jump booster, a level its upgrades
}

inline void InstallEndOfLevel(eng::Engine& engine) {
    game::InstallCoreServices(engine);
    engine.AddSystem<eng::PhysicsWorld>(engine);
    engine.AddSystem<eng::TweenSystem>(engine);
    engine.AddSystem<eng::Haptics>(engine);
    engine.AddSystem<eng::UiSystem>(engine);
}

// Each instance is a separate engine with its own TempDir, so a test, or one pass of a loop over
// cases, starts with a fresh world and an empty event log. The builders run no frames, so a test
// can still set fields between building a scene and its first call to Frames.
class EndOfLevel {
public:
    explicit EndOfLevel(eng::Platform platform = eng::Platform::Desktop, std::optional<std::string> cohort = std::nullopt)
        : engine(MakeEngineWith(RegisterEndOfLevel, InstallEndOfLevel, dir.Str(), platform, cohort)), world(engine->world) {
        engine->MakeCurrent();
        // Both lists grow together, so events[i] and lines[i] describe the same trace event, which
        // Last relies on. The subscription comes after MakeEngineWith has returned, so what is
        // traced while the engine is being made is not recorded.
        engine->trace.listeners.Subscribe([this](std::string_view event, const nlohmann::ordered_json& line) {
            events.push_back(std::string(event));
            lines.push_back(line);
        });
    }
    // Clears the process-wide cohort override, so that a cohort chosen for one engine does not
    // carry over to the next.
    ~EndOfLevel() { Halyard::SetCohortOverride(std::nullopt); }

    // A flip controller whose main body is a free box tagged "Player" on the Player layer.
    QX_Controller& Controller(eng::Vec3 bodyAt = {0, 0, 0}) {
        eng::GameObject* root = world.CreateObject("Ragdoll");
        eng::GameObject* body = world.CreateObject("Pelvis", root);
        body->tag = "Player";
        body->layer = eng::Layers::NameToLayer("Player");
        body->transform.SetPosition(bodyAt);
        body->AddComponent<eng::BoxCollider>();
        auto* rb = body->AddComponent<eng::Rigidbody>();
        pivot = world.CreateObject("CameraRotationPivot", root);
        auto* c = root->AddComponent<QX_Controller>();
        c->bodyMain = rb;
        c->cameraRotationPositionParent = pivot;
        return *c;
    }

    QX_CameraSystem& Camera() {
        eng::GameObject* go = world.CreateObject("Main Camera");
        go->tag = "MainCamera";
        go->AddComponent<eng::Camera>();
        return *go->AddComponent<QX_CameraSystem>();
    }

    LevelWinUI& WinScreen(const std::string& name = "levelWinUINew") {
        eng::GameObject* go = world.CreateObject(name);
        auto* ui = go->AddComponent<LevelWinUI>();
        ui->mainPanel = world.CreateObject("MainPanel", go);
        // Starts closed, so a test can read from ActiveSelf whether something has opened the
        // window.
        ui->mainPanel->SetActive(false);
        return *ui;
    }

    void Frames(int n) { RunFrames(*engine, n); }
    int Count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
    // Gives the position of the first occurrence, or -1 if there is none, so rule out -1 before
    // comparing two results for order.
    int IndexOf(const std::string& event) const {
        auto it = std::find(events.begin(), events.end(), event);
        return it == events.end() ? -1 : static_cast<int>(it - events.begin());
    }
    // Searches from the end and returns a pointer into lines, or null if the event was not traced.
    // The next recorded event may reallocate the vector, so read the result before running more
    // frames.
    const nlohmann::ordered_json* Last(const std::string& event) const {
        // The index is unsigned, so it is tested before it is decremented: three events are
        // visited as 2, 1, 0, and an empty log skips the loop.
        for (size_t i = events.size(); i-- > 0;)
            if (events[i] == event) return &lines[i];
        return nullptr;
    }

    // Declared before engine because the constructor needs dir.Str() to make the engine. Members
    // are destroyed in reverse order, so dir also outlives it.
    TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    eng::World& world;
    eng::Handle<eng::GameObject> pivot;
    std::vector<std::string> events;
    std::vector<nlohmann::ordered_json> lines;
};

}  // namespace kit
