// Class-wide state of the game (singleton instances, the bus, level flow's instance, editor
// registries) kept per engine, so that each engine, in tests one per case, has its own and no
// handle of one engine is ever read in another. Stored in an engine system that outlives the
// world; created on first use.
#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Engine.h"

class GameStatics : public eng::EngineSystem {
public:
    // The slot of type T for the current engine, default-constructed on first use.
    template <class T>
    static T& Get() {
        GameStatics& s = Current();
        auto it = s.slots.find(std::type_index(typeid(T)));
        if (it == s.slots.end()) it = s.slots.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
        return *static_cast<T*>(it->second.get());
    }
    static GameStatics& Of(eng::Engine& engine);
    static GameStatics& Current();

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> slots;
};
