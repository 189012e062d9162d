// Catalogue records: one SkinData per character skin, one TrickData per trick. They are the
// shared currency of the shops, the player data store, the win screen and the mystery prize;
// the data store keeps which are unlocked and current by `id`. Pictures are asset paths; a
// trick's pose is the asset path of its pose record, loaded by the flip controller.
#pragma once
#include <string>

#include "engine/core/Engine.h"

enum class VoiceType { Male = 0, Female = 1, Cartoon = 2 };
ENG_ENUM(VoiceType, {{"Male", 0}, {"Female", 1}, {"Cartoon", 2}})

struct SkinData {
    ENG_RECORD(SkinData)
    std::string id;
    std::string icon;         // shop tile picture
    std::string iconOutline;  // outline picture of the new-unlock panel
    VoiceType voiceType = VoiceType::Male;
    bool isRvSkin = false;  // won through rewarded-video progress instead of being sold
    double price = 0;       // written by SkinSettings::SetupPrices
    eng::Handle<eng::GameObject> skinObject;  // bound at run time by the skin shop

    static void Reflect(eng::TypeBuilder<SkinData>& t) {
        t.Field("id", &SkinData::id)
            .Field("icon", &SkinData::icon)
            .Field("iconOutline", &SkinData::iconOutline)
            .Field("voiceType", &SkinData::voiceType)
            .Field("isRvSkin", &SkinData::isRvSkin)
            .Field("price", &SkinData::price);
    }
};

struct TrickData {
    ENG_RECORD(TrickData)
    std::string id;
    std::string icon;
    std::string iconOutline;
    std::string pose;  // asset path of the pose that becomes the push pose when chosen
    double price = 0;  // written by TrickSettings::SetupPrices

    static void Reflect(eng::TypeBuilder<TrickData>& t) {
        t.Field("id", &TrickData::id)
            .Field("icon", &TrickData::icon)
            .Field("iconOutline", &TrickData::iconOutline)
            .Field("pose", &TrickData::pose)
            .Field("price", &TrickData::price);
    }
};
