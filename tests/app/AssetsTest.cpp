// Every scene and prefab the game ships must build; a broken one names its file and field.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/somersault/Modules.h"
#include "engine/core/SceneIO.h"

namespace {

std::vector<std::string> AssetFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::filesystem::path root = std::filesystem::path(SOMERSAULT_ASSET_DIR) / folder;
    if (!std::filesystem::exists(root)) return files;
    for (auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(std::filesystem::relative(e.path(), SOMERSAULT_ASSET_DIR).string());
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
    ASSERT_GT(engine.scenes.SceneCount(), 0);
    for (int i = 0; i < engine.scenes.SceneCount(); ++i) {
        const eng::SceneInfo* s = engine.scenes.At(i);
        std::string err;
        EXPECT_TRUE(engine.scenes.LoadSceneNow(*s, &err)) << err;
    }
}

TEST_F(ShippedAssets, EverySceneFileAndPrefabBuilds) {
    for (const std::string& file : AssetFiles("scenes")) {
        eng::Engine engine;
        std::string err;
        const nlohmann::json* j = engine.assets.LoadJson(file, &err);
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

}  // namespace
