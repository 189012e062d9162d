// Base of the scene managers that exist once per scene. Instance finds the manager of type T in
// the loaded scenes and remembers it; after a scene change the remembered one is gone and the
// next call finds the new scene's. Nothing is ever created by the lookup, and a scene holding
// two managers of one type gets a warning at the lookup that stores one of them.
//
//   class MainMenu : public SingletonMB<MainMenu> { ENG_COMPONENT(MainMenu, SingletonMB<MainMenu>) ... };
//   if (MainMenu* m = MainMenu::Instance()) ...
#pragma once
#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/GameStatics.h"

template <class T>
class SingletonMB : public eng::Component {
public:
    using Super = eng::Component;
    static constexpr const char* kTypeName = "SingletonMB";
    const eng::TypeInfo& GetTypeInfo() const override { return eng::TypeOf<SingletonMB<T>>(); }

    static T* Instance() {
        std::lock_guard<std::mutex> guard(_lock);
        State& s = GameStatics::Get<State>();
        if (T* live = s._instance.Get()) return live;
        eng::World& world = eng::Engine::Current()->world;
        // Asked every frame, also on scenes that have no such manager.
        T* found = world.FindObjectOfTypeSinceMiss<T>(s._missedAt);
        if (!found) return nullptr;
        s._instance = found;
        if (world.CountObjectsOfType<T>() >= 2)
            eng::Log::Warning(std::string("There is more than one manager of this type in this scene : ") + T::kTypeName);
        return found;
    }

    // Shows or hides the whole scene object of Instance.
    static void SetActive(bool active) {
        if (T* t = Instance()) t->gameObject->SetActive(active);
    }

    static bool IsQuitting() { return GameStatics::Get<State>()._isQuitting; }

    void OnApplicationQuit() override { GameStatics::Get<State>()._isQuitting = true; }
    void OnDestroy() override { OnDestroySpecific(); }
    virtual void OnDestroySpecific() {}

private:
    struct State {
        eng::Handle<T> _instance;
        uint64_t _missedAt = 0;  // the world's lookup version when the last search found nothing
        bool _isQuitting = false;
    };
    static inline std::mutex _lock;
};
