/*
 * Turns terrain data by a quarter turn and converts it between JSON and TerrainData. Reading
 * checks the types of grid values but not the shape of the grids; squareness is tested only when a
 * rotation runs. A rotation works on new grids and replaces the stored ones once they have all
 * succeeded, after which tree heights are sampled again from the new height grid.
 */
#include "app/tools/terrainrotate/TerrainRotator.h"

#include <algorithm>
#include <cmath>

namespace terrain {

// Source columns become rows in reverse order, so {{1, 2}, {3, 4}} becomes {{2, 4}, {1, 3}}. An
// empty grid returns empty without an error, so callers must look at the error text and not at the
// result to detect failure.
Grid RotateGrid(const Grid& grid, std::string& error) {
    const size_t n = grid.size();
    for (const auto& row : grid)
        if (row.size() != n) {
            error = "not a square grid";
            return {};
        }
    Grid out(n, std::vector<float>(n, 0));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) out[n - 1 - i][j] = grid[j][i];
    return out;
}

// Bilinear lookup with x across columns and z across rows, both clamped to 0..1. The row count
// also serves as the column count, so the grid must be square. With n = 3, x = 0.75 gives fx =
// 1.5, which is halfway between columns 1 and 2.
float SampleHeight(const Grid& heights, float x, float z) {
    const size_t n = heights.size();
    if (n == 0) return 0;
    if (n == 1) return heights[0][0];
    const float fx = std::clamp(x, 0.0f, 1.0f) * static_cast<float>(n - 1), fz = std::clamp(z, 0.0f, 1.0f) * static_cast<float>(n - 1);
    // Stopping at n - 2 keeps the + 1 neighbours in range: at x = 1 with n = 3, c0 is 1 and u is
    // 1, which yields the last column exactly.
    const size_t c0 = std::min(static_cast<size_t>(fx), n - 2), r0 = std::min(static_cast<size_t>(fz), n - 2);
    const float u = fx - static_cast<float>(c0), v = fz - static_cast<float>(r0);
    const float a = heights[r0][c0] + (heights[r0][c0 + 1] - heights[r0][c0]) * u;
    const float b = heights[r0 + 1][c0] + (heights[r0 + 1][c0 + 1] - heights[r0 + 1][c0]) * u;
    return a + (b - a) * v;
}

// The error string must be empty on entry, since it is only written on failure and leftover text
// would count as one. On failure the stored data is unchanged.
bool TerrainRotator::rotate(std::string& error) {
    Grid heights = RotateGrid(data.heights, error);
    if (!error.empty()) {
        error = "heights: " + error;
        return false;
    }
    auto turnLayers = [&](std::vector<Grid>& layers, const char* name) {
        std::vector<Grid> turned;
        for (size_t k = 0; k < layers.size(); ++k) {
            turned.push_back(RotateGrid(layers[k], error));
            if (!error.empty()) {
                error = std::string(name) + "[" + std::to_string(k) + "]: " + error;
                return false;
            }
        }
        layers = std::move(turned);
        return true;
    };
    // Copies, so that a bad details layer cannot leave the splat layers already turned.
    std::vector<Grid> splat = data.splat, details = data.details;
    if (!turnLayers(splat, "splat") || !turnLayers(details, "details")) return false;
    data.heights = std::move(heights);
    data.splat = std::move(splat);
    data.details = std::move(details);
    for (Tree& t : data.trees) {
        const float x = 1 - t.z, z = t.x;
        t.x = x;
        t.z = z;
        // Needs the turned heights to be in place already; the tree's earlier y is discarded.
        t.y = SampleHeight(data.heights, x, z);
    }
    return true;
}

namespace {
// Appends to the output, so callers pass an empty grid; rows read before a failure stay in it. Row
// lengths are not compared.
bool ReadGrid(const nlohmann::json& j, const std::string& where, Grid& out, std::string& error) {
    if (!j.is_array()) {
        error = where + ": expected a list of rows";
        return false;
    }
    for (size_t r = 0; r < j.size(); ++r) {
        if (!j[r].is_array()) {
            error = where + "[" + std::to_string(r) + "]: expected a row of numbers";
            return false;
        }
        std::vector<float> row;
        for (const auto& v : j[r]) {
            if (!v.is_number()) {
                error = where + "[" + std::to_string(r) + "]: expected numbers";
                return false;
            }
            row.push_back(v.get<float>());
        }
        out.push_back(std::move(row));
    }
    return true;
}
}  // namespace

// Missing keys are accepted: lists read as empty and height keeps its default. The output is reset
// once the top level proves to be an object, and may be partly filled when false is returned.
bool ReadTerrain(const nlohmann::json& j, const std::string& file, TerrainData& out, std::string& error) {
    if (!j.is_object()) {
        error = file + ": expected an object";
        return false;
    }
    out = TerrainData{};
    if (j.contains("height")) {
        if (!j["height"].is_number()) {
            error = file + ": height: expected a number";
            return false;
        }
        out.height = j["height"].get<float>();
    }
    if (!ReadGrid(j.value("heights", nlohmann::json::array()), file + ": heights", out.heights, error)) return false;
    for (const char* name : {"splat", "details"}) {
        const nlohmann::json layers = j.value(name, nlohmann::json::array());
        if (!layers.is_array()) {
            error = file + ": " + name + ": expected a list of layers";
            return false;
        }
        auto& target = std::string(name) == "splat" ? out.splat : out.details;
        for (size_t k = 0; k < layers.size(); ++k) {
            Grid g;
            if (!ReadGrid(layers[k], file + ": " + name + "[" + std::to_string(k) + "]", g, error)) return false;
            target.push_back(std::move(g));
        }
    }
    const nlohmann::json trees = j.value("trees", nlohmann::json::array());
    for (size_t k = 0; k < trees.size(); ++k) {
        const auto& t = trees[k];
        // The null default makes an absent coordinate fail the same number test as one of the
        // wrong type.
        if (!t.is_object() || !t.value("x", nlohmann::json()).is_number() || !t.value("z", nlohmann::json()).is_number()) {
            error = file + ": trees[" + std::to_string(k) + "]: expected {\"x\": number, \"z\": number}";
            return false;
        }
        out.trees.push_back({t["x"].get<float>(), t["z"].get<float>(), t.value("y", 0.0f)});
    }
    return true;
}

nlohmann::json WriteTerrain(const TerrainData& data) {
    nlohmann::json j;
    j["height"] = data.height;
    j["heights"] = data.heights;
    j["splat"] = data.splat;
    j["details"] = data.details;
    // Created up front so that a terrain without trees still writes an empty list.
    j["trees"] = nlohmann::json::array();
    for (const Tree& t : data.trees) j["trees"].push_back({{"x", t.x}, {"z", t.z}, {"y", t.y}});
    return j;
}

}  // namespace terrain
