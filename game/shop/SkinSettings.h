// The skin catalogue asset: the skins in shop order (entry 0 is owned from the start), the
// default skin id per gender, the jump voice clips per voice type, and the price factors. Prices
// follow the list place, so moving a skin to the front (the gender rule) changes them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/shop/Genders.h"
#include "game/shop/SharedRecord.h"
#include "game/shop/SkinData.h"

using SkinRef = std::shared_ptr<SkinData>;

struct SkinSettings {
    ENG_RECORD(SkinSettings)
    double priceBaseAmount = 10;
    double priceRiseAmount = 10;
    float rvSkinPercentageIncreaseAmount = 10;
    std::vector<SkinRef> skinDatasList;
    std::string defaultMaleSkinDataId = "Man_default";
    std::string defaultFemaleSkinDataId = "Woman_default";
    std::vector<std::string> maleJumpAudioClipsList;  // sound asset paths
    std::vector<std::string> femaleJumpAudioClipsList;
    std::vector<std::string> cartoonJumpAudioClipsList;

    // Writes every skin's price from its list place (platform dependent).
    void SetupPrices();
    // The record with that id (the last one when ids repeat), or none.
    SkinRef GetSkinData(const std::string& id) const;
    // The voice list of the record's voice type; empty for an unknown type or no record.
    const std::vector<std::string>& GetSkinJumpVoiceAudioClips(const SkinData* skinData) const;
    std::vector<SkinRef> GetRVSkinDatasList() const;
    // The rewarded-video skin at the data store's index, or none past the end.
    SkinRef GetCurrentRVSkinData() const;
    SkinRef GetCurrentRVSkinData(int currentRVSkinIndex) const;
    // Moves the record to the front, keeping the others in order (duplicates collapse).
    void SetFirstSkinData(const SkinRef& skinData);
    // Female / Male: their default skin goes to the front; None: nothing.
    void SetFirstSkinDataBasedOnGender();
    void SetFirstSkinDataBasedOnGender(Genders gender);

    // Where the player data lives, installed by the data store (rewarded-video index, gender).
    static inline std::function<int()> currentRVSkinIndexSource;
    static inline std::function<Genders()> genderSource;

    static void Reflect(eng::TypeBuilder<SkinSettings>& t) {
        t.Field("priceBaseAmount", &SkinSettings::priceBaseAmount)
            .Field("priceRiseAmount", &SkinSettings::priceRiseAmount)
            .Field("rvSkinPercentageIncreaseAmount", &SkinSettings::rvSkinPercentageIncreaseAmount)
            .Field("skinDatasList", &SkinSettings::skinDatasList)
            .Field("defaultMaleSkinDataId", &SkinSettings::defaultMaleSkinDataId)
            .Field("defaultFemaleSkinDataId", &SkinSettings::defaultFemaleSkinDataId)
            .Field("maleJumpAudioClipsList", &SkinSettings::maleJumpAudioClipsList)
            .Field("femaleJumpAudioClipsList", &SkinSettings::femaleJumpAudioClipsList)
            .Field("cartoonJumpAudioClipsList", &SkinSettings::cartoonJumpAudioClipsList);
    }
};
