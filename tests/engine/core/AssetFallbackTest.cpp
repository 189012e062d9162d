#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"

namespace {

// Two asset folders: a small one of its own in front, a full one behind it.
class AssetFallback : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        base = std::filesystem::temp_directory_path() / ("somersault-fallback-" + std::to_string(rd()));
        front = base / "front";
        behind = base / "behind";
        Write(front / "scenes/Level.json", R"({"from": "front"})");
        Write(behind / "scenes/Level.json", R"({"from": "behind"})");
        Write(behind / "prefabs/Coin.json", R"({"from": "behind"})");
        assets.SetRoot(front.string());
        assets.SetFallback(behind.string());
    }
    void TearDown() override { std::filesystem::remove_all(base); }
    static void Write(const std::filesystem::path& file, const char* text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string From(const std::string& file) {
        std::string err;
        const nlohmann::json* j = assets.LoadJson(file, &err);
        return j ? (*j)["from"].get<std::string>() : err;
    }
    std::filesystem::path base, front, behind;
    eng::Assets assets;
};

TEST_F(AssetFallback, OwnFilesWinAndMissingOnesComeFromBehind) {
    EXPECT_EQ(From("scenes/Level.json"), "front");
    EXPECT_EQ(From("prefabs/Coin.json"), "behind");
    EXPECT_TRUE(assets.Exists("prefabs/Coin.json"));
    EXPECT_EQ(assets.FullPath("prefabs/Coin.json"), (behind / "prefabs/Coin.json").string());

    const std::string missing = From("prefabs/Ghost.json");
    EXPECT_NE(missing.find(front.string()), std::string::npos) << missing;
    EXPECT_NE(missing.find(behind.string()), std::string::npos) << missing;
    EXPECT_FALSE(assets.Exists("prefabs/Ghost.json"));

    assets.SetFallback("");
    EXPECT_FALSE(assets.Exists("prefabs/Coin.json")) << "no fallback: only the root counts";
}

// A number past the range of a double ("1e400") is a fault of the file like a syntax error:
// refused with the file named, not an exception out of the loader.
TEST_F(AssetFallback, ANumberNoDoubleHoldsMakesTheFileMalformed) {
    Write(front / "scenes/Huge.json", R"({"objects": [{"name": "x", "position": [1e400, 0, 0]}]})");
    const std::string err = From("scenes/Huge.json");
    EXPECT_NE(err.find("scenes/Huge.json: malformed JSON"), std::string::npos) << err;
}

}  // namespace
