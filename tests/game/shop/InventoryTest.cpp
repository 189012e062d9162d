// The hat inventory's rules on a bare engine: which item is unlocked next (the cheapest locked
// one, the earliest on a tie), what is saved when an item is unlocked or worn, and what a
// fresh install or a stale saved choice wears.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shop/InventoryManager.h"
#include "game/shop/ShopTypes.h"

namespace {

// Short form of an item record, so a test can list a whole inventory on one line. Make copies the
// fields into real items.
struct ItemSpec {
    const char* id;
    int price;
    bool byDefault;
    int order;
};

class Inventory : public ::testing::Test {
protected:
    // Also called from inside tests that loop over cases, to get a new engine with empty saved
    // values. The old engine is shut down and destroyed before the next one is built; on the first
    // call there is none.
    void SetUp() override {
        eng::Log::SetQuiet(true);
        game::RegisterShopTypes();
        eng::EngineConfig cfg;
        cfg.loadProject = false;
        if (engine) engine->Shutdown();
        engine.reset();
        engine = std::make_unique<eng::Engine>(cfg);
        engine->MakeCurrent();
    }
    // Attaches the item objects directly to their references, so the paths need no files behind
    // them. The returned reference is valid until SetUp or TearDown ends the engine.
    InventoryManager& Make(const std::vector<ItemSpec>& specs) {
        eng::GameObject* go = engine->world.CreateObject("Inventory");
        auto* inv = go->AddComponent<InventoryManager>();
        for (const ItemSpec& s : specs) {
            auto item = std::make_shared<Item>();
            item->ID = s.id;
            item->Price = s.price;
            item->UnlockedByDefault = s.byDefault;
            item->Order = s.order;
            eng::AssetRef<Item> ref;
            ref.path = std::string("data/items/") + s.id + ".json";
            ref.asset = item;
            inv->AllItems.push_back(ref);
        }
        inv->Awake();  // its creation ran before the items were given
        return *inv;
    }
    void TearDown() override { engine->Shutdown(); }
    // Turns a missing item into text so that results can be compared with the strings in a table.
    std::string Id(ItemRef i) { return i ? i->ID : "none"; }
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(Inventory, TheNextItemToUnlockIsTheCheapestLockedOneAndTheEarliestOnATie) {
    struct Case {
        std::vector<ItemSpec> items;  // a list held past its line: an initializer_list would dangle
        std::vector<std::string> unlockedFirst;
        std::string next;
    };
    // In the first case b and c both cost 100 and b wins by coming first; once b is unlocked, c is
    // next. Items unlocked by default are passed over, even at price 0.
    const std::vector<Case> cases = {
        {{{"a", 300, false, 0}, {"b", 100, false, 1}, {"c", 100, false, 2}}, {}, "b"},
        {{{"a", 300, false, 0}, {"b", 100, false, 1}, {"c", 100, false, 2}}, {"b"}, "c"},
        {{{"none", 0, true, 0}, {"a", 300, false, 1}, {"b", 200, false, 2}}, {}, "b"},
        {{{"none", 0, true, 0}, {"a", 300, false, 1}}, {"a"}, "none"},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        // Unlocks are saved, so each case needs fresh values: the second case unlocks b, and the
        // third expects b to be locked again.
        SetUp();
        InventoryManager& inv = Make(cases[k].items);
        for (const std::string& id : cases[k].unlockedFirst) inv.UnlockItem(inv.GetItem(id));
        EXPECT_EQ(Id(inv.NextItemToUnlock()), cases[k].next) << "case " << k;
    }
}

TEST_F(Inventory, UnlockingAndWearingAreSavedUnderTheirKeys) {
    InventoryManager& inv = Make({{"Default", 0, true, 0}, {"TopHat", 100, false, 1}});
    ItemRef hat = inv.GetItem("TopHat");
    EXPECT_FALSE(inv.IsUnlocked(hat));
    inv.UnlockItem(hat);
    EXPECT_EQ(engine->prefs.GetInt("Unlocked_TopHat"), 1);
    EXPECT_TRUE(inv.IsUnlocked(hat));
    int raised = 0;
    inv.OnSkinChanged.Subscribe([&] { ++raised; });
    inv.SelectItem(hat);
    // The key ends in the name of the slot, InventoryItem::Default, not in the item's ID. Its
    // spelling is part of the saved data, so changing it would lose existing choices.
    EXPECT_EQ(engine->prefs.GetString("Equiped_Default"), "TopHat");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Id(inv.CurrentlySelected(InventoryItem::Default)), "TopHat");
}

TEST_F(Inventory, AFreshInstallOrAStaleChoiceWearsTheFirstDefaultItemByOrder) {
    for (const char* saved : {"", "GoneHat"}) {
        SetUp();
        if (*saved) engine->prefs.SetString("Equiped_Default", saved);
        // Cap has the lowest order but is locked. Of the two default items Bare wins with order 1
        // over Plain with 2, although it is listed later.
        InventoryManager& inv = Make({{"Cap", 100, false, 0}, {"Plain", 0, true, 2}, {"Bare", 0, true, 1}});
        EXPECT_EQ(Id(inv.CurrentlySelected(InventoryItem::Default)), "Bare") << "saved '" << saved << "'";
        // The fallback is written back, so a stale name such as GoneHat is replaced and not looked
        // up again.
        EXPECT_EQ(engine->prefs.GetString("Equiped_Default"), "Bare");
    }
}

TEST_F(Inventory, WithEverythingOwnedTheItemAfterTheWornOneComesNextSkippingTheDefault) {
    InventoryManager& inv = Make({{"Default", 0, true, 0}, {"A", 100, false, 1}, {"B", 200, false, 2}});
    // Both paid items must be unlocked first, or there would still be a next item to unlock.
    for (const char* id : {"A", "B"}) inv.UnlockItem(inv.GetItem(id));
    inv.SelectItem(inv.GetItem("B"));
    EXPECT_EQ(inv.NextItemToUnlock(), nullptr);
    EXPECT_EQ(Id(inv.NextUnlockedItem()), "A");  // wraps past the default item
}

TEST_F(Inventory, ASecondInventoryStaysInertAndAnEmptyOneNeverRegisters) {
    InventoryManager& first = Make({{"Default", 0, true, 0}});
    InventoryManager& second = Make({{"Other", 0, true, 0}});
    EXPECT_EQ(InventoryManager::Instance(), &first);
    (void)second;
    // The null result below shows two things: the first inventory went away with its engine, and a
    // manager without items does not take its place.
    SetUp();
    Make({});
    EXPECT_EQ(InventoryManager::Instance(), nullptr);
}

}  // namespace
