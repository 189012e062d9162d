/*
 * Chooses which scene a run loads first when one was asked for by name. It looks in the boot
 * scene's JSON for a LevelManager and, on finding one, records the wanted name and returns the
 * boot scene.
 */
#include "app/somersault/LevelEntry.h"

#include <nlohmann/json.hpp>

#include "game/core/MainMenu.h"

namespace somersault {

namespace {

// Whether the boot scene's objects hold level flow (a LevelManager).
bool BootHasLevelFlow(const nlohmann::json& boot) {
    // Indexing a const JSON object by an absent key is undefined, so contains has to come first.
    if (!boot.is_object() || !boot.contains("objects") || !boot["objects"].is_array()) return false;
    for (const auto& object : boot["objects"]) {
        if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) continue;
        for (const auto& c : object["components"]) {
            if (c.is_object() && c.value("type", std::string()) == "LevelManager") return true;
        }
    }
    return false;
}

}  // namespace

const eng::SceneInfo* FirstSceneFor(eng::Engine& engine, const eng::SceneInfo& named) {
    const eng::SceneInfo* boot = engine.scenes.At(0);
    if (!boot || boot->buildIndex == named.buildIndex) return &named;
    const nlohmann::json* j = engine.assets.LoadJson(boot->file, nullptr);
    if (!j || !BootHasLevelFlow(*j)) return &named;
    // Written only on this path; the returns above leave the request untouched.
    MainMenu::requestedScene() = named.name;
    return boot;
}

}  // namespace somersault
