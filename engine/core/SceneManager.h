// Scene loading. Scenes are named in the project's scene list, which gives each its build index.
// A load replaces every object that is not kept alive; it happens at the end of the frame that
// asked for it. An asynchronous load reads the file over the following frames, reports progress,
// and when its activation is held back it waits at progress 0.9 until allowed.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Project.h"

namespace eng {

class Engine;

class AsyncOperation {
public:
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;
    std::string error;

private:
    friend class SceneManager;
    SceneInfo scene;
    int framesWaited = 0;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine(engine) {}

    const SceneInfo* Find(std::string_view name) const;
    const SceneInfo* At(int buildIndex) const;
    int SceneCount() const;

    // Queue a load for the end of this frame; false (and an error logged) for an unknown scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Replaces the loaded scene at once (start-up and tests).
    bool LoadSceneNow(const SceneInfo& scene, std::string* error = nullptr);

    const SceneInfo& ActiveScene() const { return active; }

    // After a load: every new object is awake and enabled, none has started.
    Event<const SceneInfo&> sceneLoaded;
    Event<const SceneInfo&> sceneUnloading;

    // A load asked for during play that failed (an unknown scene, a missing or bad file): it is
    // logged, traced as scene_load_failed and kept here, so the application can stop with an
    // error instead of showing whatever was left. Empty while every load has succeeded.
    const std::string& LoadFailure() const { return failure; }
    Event<const std::string&> sceneLoadFailed;

    void Update();    // frame start: advances asynchronous loads
    void EndFrame();  // frame end: carries out the load that is due

private:
    std::shared_ptr<AsyncOperation> StartAsync(const SceneInfo* s, const std::string& asked);
    void LoadFailed(const std::string& scene, const std::string& error);

    Engine& engine;
    SceneInfo active;
    std::unique_ptr<SceneInfo> pending;
    std::shared_ptr<AsyncOperation> async;
    std::string failure;
};

}  // namespace eng
