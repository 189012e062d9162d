// The levels list as the shipped boot scene's level flow holds it, for tests that run one case
// per level.
#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace apptest {

// Read once from the boot scene.
inline const std::vector<std::string>& ShippedLevels() {
    static const std::vector<std::string> levels = [] {
        std::ifstream in(std::filesystem::path(SOMERSAULT_ASSET_DIR) / "scenes" / "Boot.json");
        const auto boot = nlohmann::json::parse(in);
        for (const auto& object : boot["objects"])
            for (const auto& component : object.value("components", nlohmann::json::array()))
                if (component.value("type", "") == "LevelManager") return component["levels"].get<std::vector<std::string>>();
        return std::vector<std::string>{};
    }();
    return levels;
}

// One index per entry of the list, read when the cases are made.
inline std::vector<int> ShippedLevelIndices() {
    std::vector<int> indices(ShippedLevels().size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
    return indices;
}

}  // namespace apptest
