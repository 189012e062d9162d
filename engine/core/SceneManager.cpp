/*
 * Turns load requests into a scene swap at the end of a frame. LoadScene only stores a copy in
 * pending, and LoadSceneAsync an operation in async. Update advances that operation at frame
 * start, and EndFrame hands whichever is due to LoadSceneNow. Failures of these requests pass
 * through LoadFailed, which logs, traces and announces them.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneIO.h"

namespace eng {

const SceneInfo* SceneManager::Find(std::string_view name) const {
    for (const SceneInfo& s : engine.project.scenes)
        if (s.name == name) return &s;
    return nullptr;
}

const SceneInfo* SceneManager::At(int index) const {
    if (index < 0 || index >= SceneCount()) return nullptr;
    return &engine.project.scenes[static_cast<size_t>(index)];
}

int SceneManager::SceneCount() const { return static_cast<int>(engine.project.scenes.size()); }

void SceneManager::LoadFailed(const std::string& scene, const std::string& error) {
    Log::Error(error);
    // Only the first failure is kept; later ones are still logged, traced and announced.
    if (failure.empty()) failure = error;
    engine.trace.Emit("scene_load_failed", {{"scene", scene}, {"error", error}});
    sceneLoadFailed.Invoke(error);
}

bool SceneManager::LoadScene(std::string_view name) {
    const SceneInfo* s = Find(name);
    if (!s) {
        LoadFailed(std::string(name), "no scene named '" + std::string(name) + "' in the scene list");
        return false;
    }
    // A copy, so the request does not depend on the project's list. A second request in the same
    // frame replaces the first.
    pending = std::make_unique<SceneInfo>(*s);
    return true;
}

bool SceneManager::LoadScene(int index) {
    const SceneInfo* s = At(index);
    if (!s) {
        LoadFailed(std::to_string(index), "no scene with build index " + std::to_string(index));
        return false;
    }
    pending = std::make_unique<SceneInfo>(*s);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::StartAsync(const SceneInfo* s, const std::string& asked) {
    auto op = std::make_shared<AsyncOperation>();
    if (!s) {
        // The caller gets a finished operation rather than null, so it can poll the result in the
        // usual way.
        op->failed = op->isDone = true;
        op->error = "no scene " + asked + " in the scene list";
        LoadFailed(asked, op->error);
        return op;
    }
    op->scene = *s;
    async = op;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return StartAsync(Find(name), "named '" + std::string(name) + "'");
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    return StartAsync(At(index), "with build index " + std::to_string(index));
}

void SceneManager::Update() {
    if (!async || async->isDone) return;
    // First frame: read the file (most of the work); then wait for permission to activate.
    if (async->framesWaited++ == 0) {
        std::string err;
        if (!engine.assets.LoadJson(async->scene.file, &err)) {
            async->failed = async->isDone = true;
            async->error = err;
            LoadFailed(async->scene.name, err);
            async.reset();
            return;
        }
        // Progress reads 0.5 after the first Update and 0.9 after the second, so activation comes
        // at the end of the second frame at the earliest.
        async->progress = 0.5f;
        return;
    }
    async->progress = 0.9f;
}

void SceneManager::EndFrame() {
    if (async && !async->isDone && async->progress >= 0.9f && async->allowSceneActivation) {
        // Taken out of async before loading, so an asynchronous load started by a sceneLoaded
        // handler is not lost. Returning below leaves a pending load for the next frame end.
        auto op = async;
        async.reset();
        std::string err;
        if (LoadSceneNow(op->scene, &err)) op->progress = 1.0f;
        else {
            op->failed = true;
            op->error = err;
            LoadFailed(op->scene.name, err);
        }
        op->isDone = true;
        return;
    }
    if (pending) {
        SceneInfo s = *pending;
        pending.reset();
        async.reset();
        std::string err;
        if (!LoadSceneNow(s, &err)) LoadFailed(s.name, err);
    }
}

bool SceneManager::LoadSceneNow(const SceneInfo& scene, std::string* error) {
    std::string err;
    const nlohmann::json* j = engine.assets.LoadJson(scene.file, &err);
    // A file that does not load is noticed before anything is destroyed, so the current scene
    // stays.
    if (!j) {
        if (!error) Log::Error(err);
        else *error = err;
        return false;
    }
    if (!active.name.empty()) sceneUnloading.Invoke(active);
    // From here the old scene is gone; if the build below fails, active already names the new one.
    engine.world.DestroySceneObjects();
    active = scene;
    BuildResult r = BuildScene(engine, *j, scene.file);
    if (!r.ok) {
        if (!error) Log::Error(r.error);
        else *error = r.error;
        return false;
    }
    engine.trace.Emit("scene_loaded", {{"scene", scene.name}, {"buildIndex", scene.buildIndex}});
    sceneLoaded.Invoke(active);
    return true;
}

}  // namespace eng
