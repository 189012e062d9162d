// terrainrotate FILE: turns the terrain asset FILE a quarter turn in place (see TerrainRotator.h).
// Exit 0 when written, 2 with one line naming the file and field when it cannot be read.
#include <fstream>
#include <iostream>

#include "app/tools/terrainrotate/TerrainRotator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: terrainrotate FILE\n";
        return 2;
    }
    const std::string file = argv[1];
    nlohmann::json j;
    {
        std::ifstream in(file);
        if (!in) {
            std::cerr << file << ": cannot be read\n";
            return 2;
        }
        j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded()) {
            std::cerr << file << ": not valid JSON\n";
            return 2;
        }
    }
    terrain::TerrainData data;
    std::string error;
    if (!terrain::ReadTerrain(j, file, data, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    if (!terrain::TerrainRotator(data).rotate(error)) {
        std::cerr << file << ": " << error << "\n";
        return 2;
    }
    std::ofstream(file) << terrain::WriteTerrain(data).dump(1) << "\n";
    return 0;
}
