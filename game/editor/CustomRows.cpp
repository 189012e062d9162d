/*
 * Fills list rows from registered entries and keeps them in order. SetData copies an entry into a
 * row, and the row's controls then call the entry's own getters and setters, so the game state
 * stays with the entry. CustomArea tracks row objects through handles, which may go empty when an
 * object is destroyed elsewhere, so its methods check or drop such rows before using them.
 */
#include "game/editor/CustomRows.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneIO.h"

namespace Tarvex::Analysis {

void CustomButtonUI::SetData(const CustomButtonData& data) {
    Wire();
    name = data.name;
    order = data.order;
    category = data.category;
    action = data.action;
    if (eng::Text* t = buttonText.Get()) {
        t->text = data.name;
        t->color = data.textColor;
    }
    if (eng::Image* i = buttonBackground.Get()) i->color = data.backgroundColor;
}

void CustomButtonUI::Wire() {
    // Both SetData and Start come here, in either order; the flag keeps a click from running the
    // action twice.
    if (wired) return;
    wired = true;
    eng::Handle<CustomButtonUI> self(this);
    if (eng::Button* b = button.Get()) b->onClick.AddListener([self] {
            if (CustomButtonUI* c = self.Get()) c->OnClick();
        });
}

void CustomButtonUI::OnClick() {
    if (action) action();
    else eng::Log::Warning("NULL");
    // Fires even when the row has no action.
    onClicked.Invoke();
}

void CustomToggle::SetData(const CustomToggleData& data) {
    Wire();
    name = data.name;
    order = data.order;
    getIsActivated = data.getIsActivated;
    setIsActivated = data.setIsActivated;
    if (eng::Text* t = text.Get()) t->text = data.name;
    // The toggle starts from the game's current state; without a getter it keeps the template's.
    if (eng::Toggle* t = activatedToggle.Get(); t && getIsActivated) t->SetIsOnWithoutNotify(getIsActivated());
}

void CustomToggle::Wire() {
    if (wired) return;
    wired = true;
    eng::Handle<CustomToggle> self(this);
    if (eng::Toggle* t = activatedToggle.Get()) t->onValueChanged.AddListener([self](bool on) {
            if (CustomToggle* c = self.Get()) c->Set(on);
        });
}

void CustomToggle::Set(bool on) {
    if (eng::Toggle* t = activatedToggle.Get()) t->SetIsOnWithoutNotify(on);
    // With a getter, the setter runs only on a real change: setting true on an entry that is
    // already true does nothing. Without a getter it always runs.
    if (setIsActivated && (!getIsActivated || getIsActivated() != on)) setIsActivated(on);
}

void CustomUnlockableUI::SetData(const CustomUnlockableData& entry) {
    Wire();
    data = entry;
    name = entry.name;
    order = entry.order;
    category = entry.category;
    if (eng::Text* t = text.Get()) t->text = entry.name;
    if (eng::Image* i = image.Get()) {
        i->sprite = entry.sprite;
        // An entry without a sprite hides the whole image object rather than showing an empty
        // picture.
        i->gameObject->SetActive(!entry.sprite.empty());
    }
    Refresh();
}

void CustomUnlockableUI::Refresh() {
    if (eng::Toggle* t = unlockedToggle.Get(); t && data.getIsUnlock) t->SetIsOnWithoutNotify(data.getIsUnlock());
    if (eng::Toggle* t = equipedToggle.Get(); t && data.getIsEquiped) t->SetIsOnWithoutNotify(data.getIsEquiped());
}

void CustomUnlockableUI::Wire() {
    if (wired) return;
    wired = true;
    eng::Handle<CustomUnlockableUI> self(this);
    if (eng::Toggle* t = unlockedToggle.Get()) t->onValueChanged.AddListener([self](bool on) {
            if (CustomUnlockableUI* c = self.Get()) c->SetUnlocked(on);
        });
    if (eng::Toggle* t = equipedToggle.Get()) t->onValueChanged.AddListener([self](bool on) {
            if (CustomUnlockableUI* c = self.Get()) c->SetEquiped(on);
        });
}

void CustomUnlockableUI::SetUnlocked(bool on) {
    if (data.setIsUnlock) data.setIsUnlock(on);
    // Reads the state back after writing, so if the setter refuses the change the toggle returns
    // to the actual value.
    Refresh();
}

void CustomUnlockableUI::SetEquiped(bool on) {
    if (data.setIsEquiped) data.setIsEquiped(on);
    Refresh();
    // Only switching on is announced, after the row's own state is written; the unlockables page
    // then switches off the others in the category.
    if (on) OnEquiped.Invoke(this);
}

eng::GameObject* CustomArea::AddRow(eng::Engine& engine, eng::GameObject* content, const std::string& prefab, const std::string& name,
                                    int order) {
    if (!content) return nullptr;
    eng::GameObject* go = eng::InstantiatePrefab(engine, prefab, content);
    if (!go) return nullptr;
    customElements.push_back({name, order, eng::Handle<eng::GameObject>(go)});
    // Sorts after each addition, so rows may arrive in any order.
    SortAll();
    return go;
}

// Entries sharing the name are all removed, and rows whose object is already gone are dropped in
// the same pass.
void CustomArea::RemoveElement(eng::World& world, const std::string& name) {
    for (auto& r : customElements)
        if (r.name == name)
            if (eng::GameObject* go = r.object.Get()) world.Destroy(go);
    std::erase_if(customElements, [&](const Row& r) { return r.name == name || !r.object.Get(); });
}

void CustomArea::SortAll() {
    // Must come first: the last loop uses each object without checking it.
    std::erase_if(customElements, [](const Row& r) { return !r.object.Get(); });
    // Equal orders keep their order of arrival: rows added with 10, 0, 10 become the 0, then the
    // first 10, then the second.
    std::stable_sort(customElements.begin(), customElements.end(), [](const Row& a, const Row& b) { return a.order < b.order; });
    for (size_t i = 0; i < customElements.size(); ++i) customElements[i].object->transform.SetSiblingIndex(static_cast<int>(i));
}

void CustomArea::Clear(eng::World& world) {
    for (auto& r : customElements)
        if (eng::GameObject* go = r.object.Get()) world.Destroy(go);
    customElements.clear();
}

}  // namespace Tarvex::Analysis
