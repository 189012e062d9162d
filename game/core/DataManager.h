// The player data store: coins (an arbitrary-precision integer), scores, the worn skin and the
// chosen trick, which catalogue records are unlocked, the rewarded-video skin progress and the
// gender, in memory and in the saved settings. One store lives from the boot scene to the end of
// the run, reached as DataManager::instance(). Other code changes the fields directly and then
// calls SaveData().
#pragma once
#include <string>
#include <vector>

#include <gmpxx.h>

#include "engine/core/Engine.h"
#include "game/shop/Genders.h"
#include "game/shop/SkinSettings.h"
#include "game/shop/TrickSettings.h"
#include "game/world/CameraChangeFocusSettings.h"

class DataManager : public eng::Component {
    ENG_COMPONENT(DataManager, eng::Component)
public:
    // Catalogues supplied by the boot scene; the flip-coins ones are those in effect.
    eng::AssetRef<SkinSettings> originalSkinSettings;
    eng::AssetRef<SkinSettings> skinSettingsFlipCoinsABTest;
    eng::AssetRef<TrickSettings> originalTrickSettings;
    eng::AssetRef<TrickSettings> trickSettingsFlipCoinsABTest;
    // The camera's focus records, shared by every level's focus triggers.
    eng::AssetRef<CameraChangeFocusSettings> cameraChangeFocusSettings;

    SkinSettings* skinSettings = nullptr;
    TrickSettings* trickSettings = nullptr;

    mpz_class coinsAmount = 0;
    int currentScore = 0;
    int highScore = 0;
    SkinRef currentSkin;
    TrickRef currentTrick;
    std::vector<SkinRef> unlockedSkinsList, lockedSkinsList;
    std::vector<TrickRef> unlockedTricksList, lockedTricksList;
    int currentRVSkinIndex = 0;
    float currentRVSkinPercentage = 0;
    Genders gender = Genders::None;

    static DataManager* instance();

    void LoadData();
    void SaveData();
    void UnlockSkin(const SkinRef& skin);
    void UnlockTrick(const TrickRef& trick);
    SkinRef GetNextSkin() const;    // first locked skin, or none
    TrickRef GetNextTrick() const;  // first locked trick, or none
    bool SkinIsUnlocked(const std::string& id) const;
    bool TrickIsUnlocked(const std::string& id) const;
    void SetDefaultData();

    void Awake() override;

    static std::string SkinKey(const std::string& id) { return "skin_" + id + "_unlocked"; }
    static std::string TrickKey(const std::string& id) { return "trick_" + id + "_unlocked"; }

    static void Reflect(eng::TypeBuilder<DataManager>& t) {
        t.Field("originalSkinSettings", &DataManager::originalSkinSettings)
            .Field("skinSettingsFlipCoinsABTest", &DataManager::skinSettingsFlipCoinsABTest)
            .Field("originalTrickSettings", &DataManager::originalTrickSettings)
            .Field("trickSettingsFlipCoinsABTest", &DataManager::trickSettingsFlipCoinsABTest)
            .Field("cameraChangeFocusSettings", &DataManager::cameraChangeFocusSettings)
            .Method("LoadData", &DataManager::LoadData)
            .Method("SaveData", &DataManager::SaveData);
    }

private:
    eng::Prefs& Prefs() const;
};
