/*
 * Keeps the list of items in one instance that outlives scene changes, and answers what is
 * unlocked, selected or next to unlock. Unlocks and selections are stored in the preferences, not
 * in the items, so they are read afresh on each query. The list queries start from Items, which
 * skips empty references and keeps the list's order. SelectItem is where a selection is saved and
 * OnSkinChanged raised, and the other selecting methods go through it.
 */
#include "game/shop/InventoryManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameStatics.h"

namespace {
struct InventoryState {
    eng::Handle<InventoryManager> instance;
};
}  // namespace

// Null until a manager with at least one item has been through Awake, and again once it is
// destroyed, so callers must check.
InventoryManager* InventoryManager::Instance() { return GameStatics::Get<InventoryState>().instance.Get(); }

eng::Prefs& InventoryManager::Prefs() const { return Engine().prefs; }

void InventoryManager::Awake() {
    InventoryState& s = GameStatics::Get<InventoryState>();
    // A second manager, such as one from a newly loaded scene, only warns and stays unregistered;
    // its Update then does nothing.
    if (InventoryManager* live = s.instance.Get(); live && live != this) {
        eng::Log::Warning("InventoryManger - Cant have more than one Instance in a scene.");
        return;
    }
    // Empty references go before the test below, so a list holding nothing else counts as empty
    // and the manager is not registered.
    std::erase_if(AllItems, [](const eng::AssetRef<Item>& r) { return r.Get() == nullptr; });
    if (AllItems.empty()) {
        eng::Log::Warning("InventoryManger - List of items cant be empty.");
        return;
    }
    s.instance = this;
    Engine().world.DontDestroyOnLoad(gameObject);
}

void InventoryManager::OnDestroy() {
    InventoryState& s = GameStatics::Get<InventoryState>();
    // Only the registered manager clears the instance; a duplicate being destroyed must leave the
    // live one in place.
    if (s.instance.Get() == this) s.instance = nullptr;
}

std::vector<ItemRef> InventoryManager::Items() const {
    std::vector<ItemRef> out;
    out.reserve(AllItems.size());
    for (const auto& r : AllItems)
        if (r.Get()) out.push_back(r.Get());
    return out;
}

bool InventoryManager::IsUnlocked(ItemRef item) const {
    // Items unlocked by default need no saved key; the others count only when 1 is stored under
    // theirs.
    return item && (item->UnlockedByDefault || Prefs().GetInt(UnlockedKey(item->ID)) == 1);
}

void InventoryManager::UnlockItem(ItemRef item) {
    if (item) Prefs().SetInt(UnlockedKey(item->ID), 1);
}

// Makes no check that the item is unlocked; that is up to the caller. The choice is saved before
// the event is raised, because listeners read it back through CurrentlySelected.
void InventoryManager::SelectItem(ItemRef item) {
    if (!item) return;
    Prefs().SetString(EquipedKey(item->ItemType), item->ID);
    Engine().trace.Emit("equip", {{"kind", "hat"}, {"id", item->ID}});
    OnSkinChanged.Invoke();
}

ItemRef InventoryManager::CurrentlySelected(InventoryItem category) {
    const std::string saved = Prefs().GetString(EquipedKey(category), "Default");
    for (ItemRef i : Items())
        if (i->ID == saved && i->ItemType == category) return i;
    // A selection of an item that no longer exists falls back to the category's first default.
    for (ItemRef i : GetAllOfType(category))
        if (i->UnlockedByDefault) {
            // The fallback is saved as well as returned, so the next call finds it in the first
            // loop. Saving raises OnSkinChanged, so its listeners run inside this call.
            SelectItem(i);
            return i;
        }
    return nullptr;
}

// Takes the first default in list order, while the fallback in CurrentlySelected goes by Order;
// with several defaults in a category the two can differ.
ItemRef InventoryManager::GetDefault(InventoryItem category) const {
    for (ItemRef i : Items())
        if (i->UnlockedByDefault && i->ItemType == category) return i;
    return nullptr;
}

void InventoryManager::ResetToDefault(InventoryItem category) { SelectItem(GetDefault(category)); }

// Looks at no category: the first default in the list is selected, under the key of its own type.
void InventoryManager::SetToDefault() {
    for (ItemRef i : Items())
        if (i->UnlockedByDefault) {
            SelectItem(i);
            return;
        }
}

ItemRef InventoryManager::NextItemToUnlock() const {
    ItemRef best = nullptr;
    // The cheapest locked item wins, and the strict comparison keeps the earlier one on a tie: of
    // prices 300, 100, 100 the second is returned.
    for (ItemRef i : Items())
        if (!IsUnlocked(i) && (!best || i->Price < best->Price)) best = i;
    return best;
}

ItemRef InventoryManager::NextItemToUnlock(InventoryItem category) const {
    ItemRef best = nullptr;
    for (ItemRef i : Items())
        if (i->ItemType == category && !IsUnlocked(i) && (!best || i->Price < best->Price)) best = i;
    return best;
}

ItemRef InventoryManager::SelectedAt(int offset) {
    std::vector<ItemRef> items = Items();
    if (items.empty()) return nullptr;
    const int n = static_cast<int>(items.size());
    ItemRef current = CurrentlySelected(InventoryItem::Default);
    auto it = std::find(items.begin(), items.end(), current);
    const int i = it == items.end() ? -1 : static_cast<int>(it - items.begin());
    // The second modulo keeps the index from going negative: with 5 items, offset -1 from index 0
    // gives -1 + 5 = 4. With nothing selected the index is -1, so offset 1 lands on the first
    // item.
    return items[static_cast<size_t>(((i + offset) % n + n) % n)];
}

ItemRef InventoryManager::NextUnlockedItem() {
    std::vector<ItemRef> items = Items();
    if (items.empty()) return nullptr;
    const int n = static_cast<int>(items.size());
    ItemRef current = CurrentlySelected(InventoryItem::Default);
    auto it = std::find(items.begin(), items.end(), current);
    const int i = it == items.end() ? -1 : static_cast<int>(it - items.begin());
    int j = (i + 1) % n;
    // Passes over one item that is unlocked by default: from the last of 5 items it wraps to 0
    // and, if that is a default, returns item 1.
    if (items[static_cast<size_t>(j)]->UnlockedByDefault) j = (j + 1) % n;
    return items[static_cast<size_t>(j)];
}

ItemRef InventoryManager::GetRandomItem() const {
    std::vector<ItemRef> locked = AllLockedItems();
    if (locked.empty()) return nullptr;
    // The list is known not to be empty here, and the size is passed as an exclusive upper bound,
    // so each locked item can be drawn.
    return locked[static_cast<size_t>(Engine().random.Range(0, static_cast<int>(locked.size())))];
}

ItemRef InventoryManager::GetRandomItemOfType(InventoryItem category) const {
    std::vector<ItemRef> locked = AllItemsAvailableOfType(category);
    if (locked.empty()) return nullptr;
    return locked[static_cast<size_t>(Engine().random.Range(0, static_cast<int>(locked.size())))];
}

std::vector<ItemRef> InventoryManager::GetAllOfType(InventoryItem category) const {
    std::vector<ItemRef> out;
    for (ItemRef i : Items())
        if (i->ItemType == category) out.push_back(i);
    // A stable sort, so items with equal Order keep their places from the list.
    std::stable_sort(out.begin(), out.end(), [](ItemRef a, ItemRef b) { return a->Order < b->Order; });
    return out;
}

std::vector<ItemRef> InventoryManager::AllLockedItems() const {
    std::vector<ItemRef> out;
    for (ItemRef i : Items())
        if (!IsUnlocked(i)) out.push_back(i);
    return out;
}

std::vector<ItemRef> InventoryManager::AllIUnlockedItems() const {
    std::vector<ItemRef> out;
    for (ItemRef i : Items())
        if (IsUnlocked(i)) out.push_back(i);
    return out;
}

// Available here means still locked: these are the items of the category left to unlock.
std::vector<ItemRef> InventoryManager::AllItemsAvailableOfType(InventoryItem category) const {
    std::vector<ItemRef> out;
    for (ItemRef i : Items())
        if (i->ItemType == category && !IsUnlocked(i)) out.push_back(i);
    return out;
}

bool InventoryManager::ItemsAvailableToUnlock() const { return !AllLockedItems().empty(); }
bool InventoryManager::ItemsAvailable(InventoryItem category) const { return !AllItemsAvailableOfType(category).empty(); }

// IDs are compared across all categories, and the first match in the list wins.
ItemRef InventoryManager::GetItem(const std::string& ID) const {
    for (ItemRef i : Items())
        if (i->ID == ID) return i;
    return nullptr;
}

void InventoryManager::Update() {
    // An unregistered duplicate ignores the keys, so one press is not handled twice.
    if (Instance() != this) return;
    eng::Input& in = Engine().input;
    if (in.GetKeyDown("U"))
        for (ItemRef i : Items()) UnlockItem(i);
    // Left moves forward in the list and Right moves back, wrapping at both ends, over locked
    // items too.
    if (in.GetKeyDown("Left")) SelectItem(SelectedAt(1));
    if (in.GetKeyDown("Right")) SelectItem(SelectedAt(-1));
}
