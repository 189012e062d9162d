// A level's upgrades built in code: the end-of-level engine with the meta types, player data
// with coins, the level flow's counter, and the shipped upgrade configs.
#pragma once
#include <string>

#include "../world/EndOfLevelKit.h"
#include "game/core/DataManager.h"
#include "game/core/LevelManager.h"
#include "game/meta/BinaryPrefs.h"
#include "game/meta/IncrementalButton.h"
#include "game/meta/IncrementalManager.h"
#include "game/meta/MetaTypes.h"
#include "game/meta/OfflineEarnings.h"
#include "game/meta/PlayerBooster.h"
#include "game/publisher/PublisherServices.h"
#include "game/shop/SharedRecord.h"

namespace kit {

class Upgrades : public EndOfLevel {
public:
    explicit Upgrades(std::optional<std::string> cohort = "Incremental") : EndOfLevel(eng::Platform::Desktop, Register(cohort)) {
        game::InstallMetaServices(*engine);
        data = world.CreateObject("DataManager")->AddComponent<DataManager>();
        levels = world.CreateObject("LevelManager")->AddComponent<LevelManager>();
        Frames(1);
    }
    ~Upgrades() { Halyard::SetConfigOverride("rewardedVideo", "completes"); }

    eng::AssetRef<game::IncrementalConfig> Config(const std::string& name) {
        eng::AssetRef<game::IncrementalConfig> ref;
        ref.path = "data/incremental/" + name + ".json";
        std::string err;
        ref.asset = engine->assets.LoadRecord<game::IncrementalConfig>(ref.path, &err);
        EXPECT_TRUE(ref.asset) << err;
        return ref;
    }
    game::IncrementalConfig& Edit(const eng::AssetRef<game::IncrementalConfig>& ref) { return EditAsset(ref); }

    // A button with every text and dock, as the upgrade panel lays it out.
    game::IncrementalButton& Button(const eng::AssetRef<game::IncrementalConfig>& config, bool allowRV) {
        // Built inactive and shown once wired, as a scene's button is enabled with its fields set.
        eng::GameObject* go = world.CreateObject("Upgrade" + config->ID);
        go->SetActive(false);
        auto* b = go->AddComponent<game::IncrementalButton>();
        b->Button = go->AddComponent<eng::Button>();
        auto text = [&](const char* name) { return eng::Handle<eng::Text>(world.CreateObject(name, go)->AddComponent<eng::Text>()); };
        b->Cost = {text("Cost")};
        b->Title = {text("Title")};
        b->CurrentValue = {text("Level")};
        b->NextValue = {text("Next")};
        for (auto* slot : {&b->RVDock, &b->NonRVDock, &b->MaxDock, &b->LockedView, &b->NotInLockedDock, &b->FirstTimeUnlockMessage})
            *slot = world.CreateObject("Dock", go);
        b->FirstTimeUnlockMessage->SetActive(false);
        b->Config = config;
        b->AllowRV = allowRV;
        go->SetActive(true);
        return *b;
    }

    void SetLaunchCount(int n) { engine->prefs.SetInt(PublisherServices::kLaunchKey, n); }
    void SetCoins(int n) { data->coinsAmount = n; }
    int Coins() const { return static_cast<int>(data->coinsAmount.get_si()); }

    DataManager* data = nullptr;
    LevelManager* levels = nullptr;

private:
    static std::optional<std::string> Register(std::optional<std::string> cohort) {
        game::RegisterMetaTypes();
        return cohort;
    }
};

}  // namespace kit
