/*
 * Builds an engine, advances it frame by frame and takes it down. Each thread keeps its own list
 * of live engines and a current one, which Frame, SetFocus and Shutdown switch to themselves
 * before running callbacks. Frame updates the clocks first, then input, scenes and components, and
 * commits the saved settings last, so whatever the frame's callbacks wrote is included.
 */
#include "engine/core/Engine.h"

#include <algorithm>

namespace eng {

namespace {
thread_local Engine* current = nullptr;
thread_local std::vector<Engine*> live;  // engines of this thread, oldest first
// Repeated subtraction leaves rounding residue, so a step that falls short by less than this still
// counts as due.
constexpr double kStepEpsilon = 1e-9;
constexpr int kMaxStepsPerFrame = 50;
}  // namespace

// The asset directory is read from the member, since cfg has already been moved from; config must
// therefore stay declared before assets.
Engine::Engine(EngineConfig cfg) : config(std::move(cfg)), assets(config.assetDir) {
    live.push_back(this);
    current = this;
    app.platform = config.platform;
    app.persistentDataPath = config.dataDir;
    app.headless = config.headless;
    random.Seed(config.seed);
    if (!config.assetFallbackDir.empty()) assets.SetFallback(config.assetFallbackDir);
    if (config.loadProject && assets.Exists("project.json") && !project.Load(assets, &startupError)) Log::Error(startupError);
    prefs.onWrite = [this](std::string_view event, const nlohmann::ordered_json& fields) {
        if (!trace.Active()) return;
        trace.Emit(event, fields);
        trace.Flush();  // on disk before the commit starts, so a kill cannot hide what was under way
    };
    std::string err;
    if (config.openPrefs && !prefs.Open(config.dataDir, &err)) {
        startupError = err;
        Log::Error(err);
    }
}

Engine::~Engine() {
    Engine* wasCurrent = current;
    // Handles resolve through the current engine, so OnDestroy hooks must see this one while its
    // world is torn down.
    current = this;
    world.DestroyEverything();
    // The last save is not traced: trace listeners may belong to objects already gone, and the
    // trace itself dies before the store, which retries once more on its own destruction.
    prefs.onWrite = nullptr;
    prefs.Commit();
    // Engines may die in any order; the current one stays current, or the newest left takes over.
    std::erase(live, this);
    current = wasCurrent != this ? wasCurrent : (live.empty() ? nullptr : live.back());
}

Engine* Engine::Current() { return current; }
void Engine::MakeCurrent() { current = this; }

void Engine::Frame(double realSeconds) {
    current = this;
    time.frameCount += 1;
    time.unscaledDeltaTime = realSeconds;
    time.unscaledTime += realSeconds;
    // With a maximum of 0.1 and a scale of 0.5, a 0.4 s frame gives a delta of 0.05, while
    // unscaledTime still advances by 0.4.
    time.deltaTime = std::min(realSeconds, time.maximumDeltaTime) * time.timeScale;
    time.time += time.deltaTime;

    input.BeginFrame();
    scenes.Update();
    world.RunStarts();
    // Looping by index stays valid if a hook adds a system and the vector reallocates.
    for (size_t i = 0; i < systems.size(); ++i) systems[i].second->PreUpdate();

    fixedAccumulator += time.deltaTime;
    time.inFixedStep = true;
    // An accumulator of 0.05 with a step of 0.02 runs two steps and carries 0.01 into the next
    // frame. Time left over at the step cap is carried too.
    for (int steps = 0; steps < kMaxStepsPerFrame && time.fixedDeltaTime > 0 &&
                        fixedAccumulator + kStepEpsilon >= time.fixedDeltaTime; ++steps) {
        double dt = time.fixedDeltaTime;
        world.RunFixedUpdate();
        for (size_t i = 0; i < systems.size(); ++i) systems[i].second->FixedStep(dt);
        time.fixedTime += dt;
        fixedAccumulator -= dt;
    }
    if (fixedAccumulator < 0) fixedAccumulator = 0;
    time.inFixedStep = false;

    // Components created during the physics steps get their Start before this frame's Update.
    world.RunStarts();
    world.RunUpdate();
    for (size_t i = 0; i < systems.size(); ++i) systems[i].second->Update();
    world.RunInvokes();
    world.RunRoutines();
    world.RunLateUpdate();
    for (size_t i = 0; i < systems.size(); ++i) systems[i].second->LateUpdate();

    world.FlushDestroyed();
    scenes.EndFrame();
    for (size_t i = 0; i < systems.size(); ++i) systems[i].second->EndFrame();
    TraceTimeScale();
    prefs.Commit();
}

void Engine::TraceTimeScale() {
    if (time.timeScale == tracedTimeScale) return;
    tracedTimeScale = time.timeScale;
    if (trace.Active()) trace.Emit("time_scale", {{"value", time.timeScale}});
}

bool Engine::OpenURL(const std::string& url) {
    trace.Emit("open_url", {{"url", url}});
    return app.urlOpener && app.urlOpener(url);
}

void Engine::RunFor(double seconds, double frameSeconds) {
    // Stopping half a frame early absorbs rounding in the sum: 1 s in 0.25 s frames ends at 0.875,
    // so exactly four frames run.
    double end = time.unscaledTime + seconds - frameSeconds * 0.5;
    while (time.unscaledTime < end && !app.quitRequested) Frame(frameSeconds);
}

void Engine::SetFocus(bool focused) {
    current = this;
    app.isFocused = focused;
    world.BroadcastApplicationFocus(focused);
    app.focusChanged.Invoke(focused);
}

void Engine::Shutdown() {
    if (shutDown) return;
    // Set before the callbacks, so a quit handler that calls Shutdown again returns at once.
    shutDown = true;
    current = this;
    world.BroadcastApplicationQuit();
    app.quitting.Invoke();
    prefs.Commit();
}

}  // namespace eng
