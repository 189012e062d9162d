/*
 * Replaces the hat on each change: the old model is destroyed, the effects are switched again and
 * the selected item's prefab is created under the head node. The skin and the item are read at
 * that moment from the data manager and the inventory, so whoever raises the event passes nothing.
 * The subscription lasts from OnEnable to OnDisable or OnDestroy, and an id of 0 means there is
 * none.
 */
#include "game/shop/HatSkinController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "game/core/DataManager.h"
#include "game/shop/InventoryManager.h"

void HatSkinController::OnEnable() {
    InventoryManager* inv = InventoryManager::Instance();
    // A saved hat is kept; only a player who never chose one starts on the default.
    if (inv && !gameObject->GetWorld().GetEngine().prefs.HasKey(InventoryManager::EquipedKey(InventoryItem::Default)))
        inv->SetToDefault();
    // Subscribed after the default is chosen, so the event raised by that choice does not reach
    // this controller; the call at the end places the hat.
    if (inv && subscription == 0)
        subscription = inv->OnSkinChanged.Subscribe([self = eng::Handle<HatSkinController>(this)] {
            if (HatSkinController* c = self.Get()) c->HatChanged();
        });
    HatChanged();
}

void HatSkinController::OnDisable() { Unsubscribe(); }
void HatSkinController::OnDestroy() { Unsubscribe(); }

void HatSkinController::Unsubscribe() {
    if (subscription == 0) return;
    // The inventory may already be gone when a scene closes; the id is cleared in either case, so
    // a second call does nothing.
    if (InventoryManager* inv = InventoryManager::Instance()) inv->OnSkinChanged.Unsubscribe(subscription);
    subscription = 0;
}

void HatSkinController::HatChanged() {
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    if (eng::GameObject* old = CurrentHat.Get()) engine.world.Destroy(old);
    // Cleared at once, because the early return below may leave the character without a new hat.
    CurrentHat = nullptr;
    DataManager* data = DataManager::instance();
    const std::string skin = data && data->currentSkin ? data->currentSkin->id : std::string();
    InventoryManager* inv = InventoryManager::Instance();
    ItemRef selected = inv ? inv->CurrentlySelected(InventoryItem::Default) : nullptr;

    const bool android = engine.app.platform == eng::Platform::Android;
    for (HatEffects& e : HatEffectsList) {
        // On Android only the "NoHat" set is on, whatever is selected. Elsewhere a set needs the
        // selected item's ID, so with no selection all sets go off.
        const bool on = android ? e.Name == "NoHat" : (selected && e.Name == selected->ID);
        for (auto& h : e.Effects)
            if (eng::GameObject* go = h.Get()) go->SetActive(on);
    }
    eng::GameObject* parent = DefaultHatParent.Get();
    // There is no early exit, so a later group naming the skin overrides an earlier one; a group
    // without a live head node is passed over.
    for (HatGroup& g : HatGroups)
        if (std::find(g.SkinNames.begin(), g.SkinNames.end(), skin) != g.SkinNames.end() && g.HatParent) parent = g.HatParent.Get();
    if (!selected || selected->Prefab.empty() || !parent) return;
    if (eng::GameObject* hat = eng::InstantiatePrefab(engine, selected->Prefab, parent)) {
        hat->transform.SetLocalPosition({0, 0, 0});
        hat->transform.SetLocalRotation(eng::Quat(1, 0, 0, 0));
        CurrentHat = hat;
    }
}
