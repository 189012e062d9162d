// The controllers automatic quality creates by name: the engine's quality level, the screen's
// resolution, and controllers over the components of a kind in the loaded scenes (the cameras).
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/view/Camera.h"
#include "game/quality/QualityController.h"

namespace Tarvex::Analysis::Optimization {

// The engine's quality level follows automatic quality.
class QualitySettingsController : public QualityController {
public:
    std::string FullTypeName() const override { return std::string(kNamespace) + ".QualitySettingsController"; }
    void OnQualityLevelChange(int level) override;
};

// The screen's resolution per level, as a share of the native one in [0.5, 1]. Each change
// scales the native size, so changes never compound.
class ResolutionScaleController : public QualityControllerT<float> {
public:
    std::string FullTypeName() const override { return std::string(kNamespace) + ".ResolutionScaleController"; }
    void OnQualityChange(const float& value) override;
    static float Clamp(float value) { return std::isfinite(value) ? std::clamp(value, 0.5f, 1.0f) : 1.0f; }
};

// Keeps the components of kind U of the loaded scenes and hands each level's value to each.
template <class U, class T>
class ComponentController : public QualityControllerT<T> {
public:
    virtual bool SearchComponentOnSceneLoad() const { return true; }
    virtual void UpdateComponent(U& item, const T& value) = 0;

    void Initialize() override {
        QualityControllerT<T>::Initialize();
        if (!SearchComponentOnSceneLoad() || watching) return;
        eng::Engine& engine = *eng::Engine::Current();
        watching = true;
        loadedToken = engine.scenes.sceneLoaded.Subscribe([this](const eng::SceneInfo&) { SceneLoaded(); });
        unloadingToken = engine.scenes.sceneUnloading.Subscribe([this](const eng::SceneInfo&) { SceneUnloading(); });
        SceneLoaded();
    }
    void OnQualityChange(const T& value) override {
        for (eng::Handle<U>& h : _components)
            if (U* u = h.Get()) UpdateComponent(*u, value);
    }
    void OnDispose() override {
        if (!watching) return;
        watching = false;
        if (eng::Engine* engine = eng::Engine::Current()) {
            engine->scenes.sceneLoaded.Unsubscribe(loadedToken);
            engine->scenes.sceneUnloading.Unsubscribe(unloadingToken);
        }
    }
    size_t ComponentCount() const { return _components.size(); }

protected:
    std::vector<eng::Handle<U>> _components;

private:
    void SceneLoaded() {
        std::vector<U*> found;
        eng::Engine::Current()->world.FindObjectsOfType<U>(found, true);
        for (U* u : found)
            if (std::none_of(_components.begin(), _components.end(), [u](const eng::Handle<U>& h) { return h.Get() == u; }))
                _components.emplace_back(u);
        this->OnQualityLevelChange(AutoQuality::QualityLevel());
    }
    // What goes with the scene leaves the list; what is kept alive across scenes stays.
    void SceneUnloading() {
        std::erase_if(_components, [](const eng::Handle<U>& h) {
            U* u = h.Get();
            if (!u) return true;
            eng::GameObject* root = u->gameObject;
            while (eng::GameObject* up = root->transform.Parent()) root = up;
            return !root->keepAliveAcrossScenes;
        });
    }
    bool watching = false;
    int loadedToken = 0, unloadingToken = 0;
};

// The cameras of the loaded scenes, one value per level; the value is not applied to them yet.
class CameraController : public ComponentController<eng::Camera, float> {
public:
    static constexpr float _minFarClipPlane = 0.31f;
    std::string FullTypeName() const override { return std::string(kNamespace) + ".CameraController"; }
    void UpdateComponent(eng::Camera& /*camera*/, const float& /*value*/) override {}
};

void RegisterQualityControllers();

}  // namespace Tarvex::Analysis::Optimization
