// Small class-wide helpers over lists and object trees.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

class UsefulExtensions {
public:
    // A uniformly drawn element (engine random source). The list must not be empty: an empty
    // one throws, which the engine logs against the calling component.
    template <class T>
    static const T& GetRandom(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("GetRandom on an empty list");
        int i = eng::Engine::Current()->random.Range(0, static_cast<int>(list.size()));
        return list[static_cast<size_t>(i)];
    }

    // Tags the object and all its descendants, children before their parents.
    static void SetTagsRecursive(eng::GameObject* object, const std::string& tag) {
        if (!object) return;
        for (eng::GameObject* child : object->transform.Children()) SetTagsRecursive(child, tag);
        object->tag = tag;
    }
};
