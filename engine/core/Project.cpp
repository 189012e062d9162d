/*
 * Loads the layer names and scene list from project.json and turns layer names into indices and
 * bit masks. A layer's position in the list is its index and its bit, so reordering the list
 * changes existing masks. The Layers lookups go through the current engine and give -1 or an empty
 * string when there is none.
 */
#include "engine/core/Project.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"

namespace eng {

ProjectSettings::ProjectSettings() : layers{"Default"} {}

bool ProjectSettings::Load(Assets& assets, std::string* error) {
    const nlohmann::json* j = assets.LoadJson("project.json", error);
    if (!j) return false;
    auto fail = [&](const std::string& what) {
        if (error) *error = "project.json: " + what;
        return false;
    };
    if (!j->is_object()) return fail("expected an object");
    // Without a "layers" key the present list stays, while the scene list is always rebuilt.
    if (j->contains("layers")) {
        const auto& l = (*j)["layers"];
        // The limit of 32 gives each layer a bit in the uint32_t made by GetMask.
        if (!l.is_array() || l.size() > 32) return fail("layers: expected a list of at most 32 names");
        layers.clear();
        for (const auto& n : l) {
            if (!n.is_string()) return fail("layers: expected names");
            layers.push_back(n.get<std::string>());
        }
    }
    scenes.clear();
    if (j->contains("scenes")) {
        const auto& s = (*j)["scenes"];
        if (!s.is_array()) return fail("scenes: expected a list");
        for (size_t i = 0; i < s.size(); ++i) {
            const auto& e = s[i];
            if (!e.is_object() || !e.contains("name") || !e.contains("file") || !e["name"].is_string() || !e["file"].is_string())
                return fail("scenes[" + std::to_string(i) + "]: expected {\"name\": ..., \"file\": ...}");
            scenes.push_back({e["name"].get<std::string>(), e["file"].get<std::string>(), static_cast<int>(i)});
        }
    }
    return true;
}

int Layers::NameToLayer(std::string_view name) {
    Engine* e = Engine::Current();
    // Unused layers have empty names, so an empty name must not match one.
    if (!e || name.empty()) return -1;
    const auto& l = e->project.layers;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Layers::LayerToName(int layer) {
    Engine* e = Engine::Current();
    if (!e || layer < 0 || layer >= static_cast<int>(e->project.layers.size())) return {};
    return e->project.layers[static_cast<size_t>(layer)];
}

// With layers "Default", "", "Player", asking for "Default" and "Player" gives 1 | 4 = 5. Unknown
// names add no bit.
uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

}  // namespace eng
