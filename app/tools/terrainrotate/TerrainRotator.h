// Turning a terrain a quarter turn, for level authoring. A terrain asset is JSON:
//   {"height": 20,                              terrain height in world units
//    "heights": [[...], ...],                   N x N, each a fraction of the height
//    "splat":   [[[...], ...], ...],            paint layers, each M x M
//    "details": [[[...], ...], ...],            detail layers, each D x D
//    "trees":   [{"x": 0.2, "z": 0.7, "y": 0.1}, ...]}   normalised positions
// Every grid is rewritten so that the new cell at row n-1-i, column j is the old cell at row j,
// column i; every tree's (x, z) becomes (1 - z, x) and its height is read again from the turned
// heights (as a fraction of the terrain's height).
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace terrain {

using Grid = std::vector<std::vector<float>>;

struct Tree {
    float x = 0, z = 0, y = 0;
};

struct TerrainData {
    float height = 1;
    Grid heights;
    std::vector<Grid> splat, details;
    std::vector<Tree> trees;
};

// The grid turned a quarter turn; a grid that is not square is an error (empty result, message).
Grid RotateGrid(const Grid& grid, std::string& error);
// The height fraction at a normalised position, bilinear between the grid's cells.
float SampleHeight(const Grid& heights, float x, float z);

class TerrainRotator {
public:
    explicit TerrainRotator(TerrainData& data) : data(data) {}
    // Turns the terrain in place; false (with the reason) when a grid is not square.
    bool rotate(std::string& error);

private:
    TerrainData& data;
};

// Reading and writing the asset; errors name the file and the field.
bool ReadTerrain(const nlohmann::json& j, const std::string& file, TerrainData& out, std::string& error);
nlohmann::json WriteTerrain(const TerrainData& data);

}  // namespace terrain
