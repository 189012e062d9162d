// Project settings read from assets/project.json: the named layers and the scene list (the
// position in the list is the scene's build index; index 0 is the boot scene).
//
//   {"layers": ["Default", ..., "Player", ...], "scenes": [{"name": "Boot", "file": "scenes/Boot.json"}]}
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Assets;

struct SceneInfo {
    std::string name;
    std::string file;
    int buildIndex = -1;
};

struct ProjectSettings {
    std::vector<std::string> layers;  // up to 32; empty names are unused layers
    std::vector<SceneInfo> scenes;

    ProjectSettings();  // "Default" only, no scenes
    bool Load(Assets& assets, std::string* error);
};

// Layer names and masks, read from the running engine's project settings.
struct Layers {
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
};

}  // namespace eng
