// The Engine is the one explicit context: it owns the world, scenes, time, input, saved
// settings, assets, the trace and the engine systems (physics, audio, UI, tweens...). The
// game's class-wide lookups resolve against the engine running on the current thread, so a test
// can build a fresh engine per case.
//
// One frame: input, asynchronous loads, Start of new components, the physics steps due
// (FixedUpdate, then each system's step), Update, systems' updates, delayed calls, routines,
// LateUpdate, systems' late updates, end-of-frame destruction, the scene load that is due,
// and the saved-settings commit.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Project.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"

namespace eng {

// A service that takes part in the frame. Hooks are empty by default.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PreUpdate() {}          // after input, before the physics steps (pointer events)
    virtual void FixedStep(double) {}    // after FixedUpdate, once per physics step
    virtual void Update() {}             // after components' Update
    virtual void LateUpdate() {}         // after components' LateUpdate (audio, drawing)
    virtual void EndFrame() {}           // after destruction and scene loads
    virtual void SceneUnloading() {}
};

struct EngineConfig {
    std::string dataDir;  // empty: saved settings in memory only
    std::string assetDir = SOMERSAULT_ASSET_DIR;
    std::string assetFallbackDir;  // files assetDir lacks come from here (empty: none)
    uint64_t seed = 1;
    Platform platform = Platform::Desktop;
    bool headless = true;
    bool loadProject = true;  // read assets/project.json (layers, scene list)
    bool openPrefs = true;    // false: the caller opens the saved settings once its input is checked
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    void MakeCurrent();

    EngineConfig config;
    std::string startupError;  // set when the project settings could not be read

private:
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems;  // outlive the world

public:
    Application app;
    Time time;
    WallClock clock{time};  // real-world time (fixed by the headless runner's --now)
    Random random;
    Assets assets;
    ProjectSettings project;
    Prefs prefs;
    Input input;
    Trace trace{time};
    World world{*this};
    SceneManager scenes{*this};

    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto sys = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *sys;
        systems.emplace_back(std::type_index(typeid(T)), std::move(sys));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& [type, sys] : systems)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(sys.get());
        return nullptr;
    }

    // Runs one frame of `realSeconds` of real time.
    void Frame(double realSeconds);
    // Runs frames of a fixed length until `seconds` of real time have passed (or quit).
    void RunFor(double seconds, double frameSeconds = 1.0 / 60.0);
    void SetFocus(bool focused);
    // Delivers the quit notification to every component (once).
    void Shutdown();
    // Asks the system to open a web page: traced as `open_url`, then handed to the
    // application's URL opener; false when there is none or it failed.
    bool OpenURL(const std::string& url);

private:
    // The frame loop traces `time_scale` whenever the global time scale differs from the last
    // frame's, whoever changed it.
    void TraceTimeScale();
    double tracedTimeScale = 1;
    double fixedAccumulator = 0;
    bool shutDown = false;
};

}  // namespace eng
