// The hat inventory: which items are owned ("Unlocked_" + ID), which one of a category is worn
// ("Equiped_" + category), and which one to unlock next (the cheapest locked item). One
// instance lives from the boot scene on; a second one logs and stays inert. The in-memory flag
// UnlockOnNextHomeScreen asks the next level start to unlock and announce the next hat.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "game/shop/Item.h"

using ItemRef = const Item*;

class InventoryManager : public eng::Component {
    ENG_COMPONENT(InventoryManager, eng::Component)
public:
    std::vector<eng::AssetRef<Item>> AllItems;
    bool UnlockOnNextHomeScreen = true;
    int winHatPercentage = 34;  // hat meter progress every won level grants (percent)
    eng::Event<> OnSkinChanged;

    static InventoryManager* Instance();

    bool IsUnlocked(ItemRef item) const;
    void UnlockItem(ItemRef item);
    void SelectItem(ItemRef item);
    ItemRef CurrentlySelected(InventoryItem category);
    ItemRef GetDefault(InventoryItem category) const;
    void ResetToDefault(InventoryItem category);
    void SetToDefault();
    ItemRef NextItemToUnlock() const;
    ItemRef NextItemToUnlock(InventoryItem category) const;
    ItemRef NextUnlockedItem();
    ItemRef GetRandomItem() const;
    ItemRef GetRandomItemOfType(InventoryItem category) const;
    std::vector<ItemRef> GetAllOfType(InventoryItem category) const;  // by Order, stable
    std::vector<ItemRef> AllLockedItems() const;
    std::vector<ItemRef> AllIUnlockedItems() const;
    std::vector<ItemRef> AllItemsAvailableOfType(InventoryItem category) const;
    bool ItemsAvailableToUnlock() const;
    bool ItemsAvailable(InventoryItem category) const;
    ItemRef GetItem(const std::string& ID) const;
    int GetPrice(ItemRef item) const { return item ? item->Price : 0; }

    static std::string UnlockedKey(const std::string& id) { return "Unlocked_" + id; }
    static std::string EquipedKey(InventoryItem category) { return std::string("Equiped_") + InventoryItemName(category); }

    void Awake() override;
    void Update() override;  // developer keys
    void OnDestroy() override;

    static void Reflect(eng::TypeBuilder<InventoryManager>& t) {
        t.Field("AllItems", &InventoryManager::AllItems)
            .Field("UnlockOnNextHomeScreen", &InventoryManager::UnlockOnNextHomeScreen)
            .Field("winHatPercentage", &InventoryManager::winHatPercentage)
            .Method("SetToDefault", &InventoryManager::SetToDefault);
    }

private:
    std::vector<ItemRef> Items() const;
    ItemRef SelectedAt(int offset);
    eng::Prefs& Prefs() const;
    eng::Engine& Engine() const { return gameObject->GetWorld().GetEngine(); }
};
