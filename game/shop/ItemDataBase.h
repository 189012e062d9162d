// An older item table (skins and tricks with a coin price) that the shops have outgrown; kept
// as data so old assets still load. GetItemData returns the first record with that id.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

enum class ItemIDsEnum {
    DefaultSkin = 0, DefaultTrick = 1, MexicoSkin = 2, ChinisseSkin = 3, ScissorsTrick = 4,
    KnightSkin = 5, AstroSkin = 6, TRexTrick = 7, BackhandTrick = 8
};
ENG_ENUM(ItemIDsEnum, {{"DefaultSkin", 0}, {"DefaultTrick", 1}, {"MexicoSkin", 2}, {"ChinisseSkin", 3}, {"ScissorsTrick", 4},
                       {"KnightSkin", 5}, {"AstroSkin", 6}, {"TRexTrick", 7}, {"BackhandTrick", 8}})

enum class ItemType { Trick = 0, Skin = 1 };
ENG_ENUM(ItemType, {{"Trick", 0}, {"Skin", 1}})

struct ItemData {
    ENG_RECORD(ItemData)
    ItemIDsEnum itemID = ItemIDsEnum::DefaultSkin;
    ItemType itemType = ItemType::Trick;
    std::string itemIcon;
    int coinsPrice = 0;
    static void Reflect(eng::TypeBuilder<ItemData>& t) {
        t.Field("itemID", &ItemData::itemID).Field("itemType", &ItemData::itemType).Field("itemIcon", &ItemData::itemIcon).Field("coinsPrice", &ItemData::coinsPrice);
    }
};

struct ItemDataBase {
    ENG_RECORD(ItemDataBase)
    std::vector<ItemData> itemDataBase;

    const ItemData* GetItemData(ItemIDsEnum id) const {
        for (const ItemData& d : itemDataBase)
            if (d.itemID == id) return &d;
        return nullptr;
    }
    static void Reflect(eng::TypeBuilder<ItemDataBase>& t) { t.Field("itemDataBase", &ItemDataBase::itemDataBase); }
};
