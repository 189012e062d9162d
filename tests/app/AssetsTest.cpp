// Every scene and prefab the game ships must build; a broken one names its file and field.
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/somersault/Modules.h"
#include "engine/core/SceneIO.h"

namespace {

// Collects the .json files under the folder, subfolders included, as paths relative to the asset
// root, the form LoadJson is given. A folder that does not exist gives an empty list, so a loop
// over it checks nothing.
std::vector<std::string> AssetFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::filesystem::path root = std::filesystem::path(SOMERSAULT_ASSET_DIR) / folder;
    if (!std::filesystem::exists(root)) return files;
    for (auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(std::filesystem::relative(e.path(), SOMERSAULT_ASSET_DIR).string());
    // Directory iteration has no defined order; sorting makes the files run, and fail, in the same
    // order each time.
    std::sort(files.begin(), files.end());
    return files;
}

class ShippedAssets : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetQuiet(true);
        somersault::RegisterAllTypes();
    }
};

TEST_F(ShippedAssets, EverySceneInTheListBuilds) {
    eng::Engine engine;
    ASSERT_TRUE(engine.startupError.empty()) << engine.startupError;
    // With an empty scene list the loop below would pass without loading anything.
    ASSERT_GT(engine.scenes.SceneCount(), 0);
    for (int i = 0; i < engine.scenes.SceneCount(); ++i) {
        const eng::SceneInfo* s = engine.scenes.At(i);
        std::string err;
        EXPECT_TRUE(engine.scenes.LoadSceneNow(*s, &err)) << err;
    }
}

TEST_F(ShippedAssets, EverySceneFileAndPrefabBuilds) {
    for (const std::string& file : AssetFiles("scenes")) {
        // A new engine for each file keeps the objects built from one file out of the next one's
        // build.
        eng::Engine engine;
        std::string err;
        const nlohmann::json* j = engine.assets.LoadJson(file, &err);
        // The pointer is dereferenced next, so a file that does not load ends the whole test,
        // while a failed build is reported and the loop goes on.
        ASSERT_NE(j, nullptr) << err;
        eng::BuildResult r = eng::BuildScene(engine, *j, file);
        EXPECT_TRUE(r.ok) << r.error;
    }
    for (const std::string& file : AssetFiles("prefabs")) {
        eng::Engine engine;
        std::string err;
        const nlohmann::json* j = engine.assets.LoadJson(file, &err);
        ASSERT_NE(j, nullptr) << err;
        eng::BuildResult r = eng::BuildObject(engine, *j, file);
        EXPECT_TRUE(r.ok) << r.error;
    }
}

// Every file an asset names (pictures, sounds, records, prefabs, models) is shipped.
void CheckNamedFiles(const nlohmann::json& j, const std::string& file, std::vector<std::string>& missing) {
    if (j.is_object() || j.is_array()) {
        // Iterating a JSON object yields its values, so keys are not checked as file names.
        for (const auto& v : j) CheckNamedFiles(v, file, missing);
        return;
    }
    if (!j.is_string()) return;
    const std::string s = j.get<std::string>();
    static const char* kinds[] = {".png", ".wav", ".json", ".obj", ".ttf"};
    bool named = false;
    // The string must be longer than the extension: "a.png" counts as a file name, a bare ".png"
    // does not.
    for (const char* k : kinds) named = named || (s.size() > strlen(k) && s.compare(s.size() - strlen(k), strlen(k), k) == 0);
    // A string with a space is taken as text, so "see a.png" is not looked up on disk.
    if (named && s.find(' ') == std::string::npos && !std::filesystem::exists(std::filesystem::path(SOMERSAULT_ASSET_DIR) / s))
        missing.push_back(file + " names " + s);
}

TEST_F(ShippedAssets, EveryFileAnAssetNamesExists) {
    std::vector<std::string> missing;
    for (const char* folder : {"scenes", "prefabs", "data"})
        for (const std::string& file : AssetFiles(folder)) {
            eng::Assets assets;
            std::string err;
            const nlohmann::json* j = assets.LoadJson(file, &err);
            ASSERT_NE(j, nullptr) << err;
            CheckNamedFiles(*j, file, missing);
        }
    // Missing names are gathered over all three folders first, so one failure lists them together.
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
