// One inventory item (a hat): its category, whether it is owned from the start, its order and
// price, the icon of the unlock panel and the model template worn on the head. Items are data
// assets (data/items/*.json) listed by the inventory in the boot scene.
#pragma once
#include <string>

#include "engine/core/Engine.h"

enum class InventoryItem { Default = 0 };
ENG_ENUM(InventoryItem, {{"Default", 0}})

inline const char* InventoryItemName(InventoryItem) { return "Default"; }

struct Item {
    ENG_RECORD(Item)
    std::string ID;
    InventoryItem ItemType = InventoryItem::Default;
    bool UnlockedByDefault = false;
    std::string Name;
    int Order = 0;
    int Price = 0;       // the cheapest locked item is unlocked next
    std::string Icon;    // picture asset path
    std::string Prefab;  // prefab asset path of the hat model; empty: nothing on the head

    static void Reflect(eng::TypeBuilder<Item>& t) {
        t.Field("ID", &Item::ID)
            .Field("ItemType", &Item::ItemType)
            .Field("UnlockedByDefault", &Item::UnlockedByDefault)
            .Field("Name", &Item::Name)
            .Field("Order", &Item::Order)
            .Field("Price", &Item::Price)
            .Field("Icon", &Item::Icon)
            .Field("Prefab", &Item::Prefab);
    }
};
