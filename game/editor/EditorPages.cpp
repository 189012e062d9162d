/*
 * Runs the editor's pages on top of the game's registries. On enable a page subscribes to its
 * registry and turns each announced entry into a row; on disable it gives the subscription back,
 * while rows already made stay in their area. User actions go through the rows or the registry to
 * the game's setters, and the page then reads the values back. Each listener holds a handle to its
 * page, or no page at all, so an event arriving after the page is gone is harmless. The main menu
 * enables page buttons by what there is to show.
 */
#include "game/editor/EditorPages.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/core/GameStatics.h"
#include "game/editor/MemberText.h"

namespace Tarvex::Analysis {

namespace {
// Adds a click listener that calls fn on the page if it still exists. An unassigned button is
// skipped, so a scene may leave some out.
template <class T, class Fn>
void OnClick(eng::Handle<eng::Button>& button, T* self, Fn fn) {
    eng::Handle<T> h(self);
    if (eng::Button* b = button.Get()) b->onClick.AddListener([h, fn] {
            if (T* t = h.Get()) fn(*t);
        });
}
}  // namespace

InGameButtons& InGameButtons::Get() { return GameStatics::Get<InGameButtons>(); }

// ---- button lists ----

CustomButtonUI* CustomButtonsArea::AddElement(const CustomButtonData& data) {
    // Yields no row when content is unset or the template cannot be made; callers must check
    // before using the result.
    eng::GameObject* go = area.AddRow(gameObject->GetWorld().GetEngine(), content.Get(), customPrefab, data.name, data.order);
    CustomButtonUI* row = go ? go->GetComponent<CustomButtonUI>() : nullptr;
    if (row) row->SetData(data);
    return row;
}

// The match is exact, so a button with an empty category shows only when the category asked for is
// empty too.
void CustomButtonsArea::ShowCategory(const std::string& category) {
    for (auto& r : area.customElements)
        if (eng::GameObject* go = r.object.Get())
            if (auto* b = go->GetComponent<CustomButtonUI>()) go->SetActive(b->category == category);
}

// ---- events page ----

void EventsMenu::OnEnable() {
    InGameButtons& reg = InGameButtons::Get();
    eng::Handle<EventsMenu> self(this);
    addToken = reg.events.OnRegisterAddButton.Subscribe([self](const CustomButtonData& d) {
        if (EventsMenu* m = self.Get())
            if (CustomButtonsArea* a = m->customButtonsArea.Get()) a->AddElement(d);
    });
    // Removal goes by entry name, so every row registered under that name leaves the list.
    removeToken = reg.OnRemove.Subscribe([self](const std::string& name) {
        if (EventsMenu* m = self.Get())
            if (CustomButtonsArea* a = m->customButtonsArea.Get()) a->RemoveElement(name);
    });
    // Comes after the listeners are attached, so entries announced by this call reach the page;
    // the other pages keep the same order.
    reg.events.Subscribe(nullptr);
}

void EventsMenu::OnDisable() {
    InGameButtons& reg = InGameButtons::Get();
    // The tokens must be the ones from the latest OnEnable, since each enable overwrites them.
    reg.events.OnRegisterAddButton.Unsubscribe(addToken);
    reg.OnRemove.Unsubscribe(removeToken);
}

// ---- levels page ----

void LevelsMenu::Start() {
    OnClick(resetAllButton, this, [](LevelsMenu& m) { m.ResetAll(); });
    OnClick(unlockAllButton, this, [](LevelsMenu& m) { m.UnlockAll(); });
    OnClick(resetGameButton, this, [](LevelsMenu& m) { m.ResetGame(); });
    OnClick(previousButton, this, [](LevelsMenu& m) { m.Previous(); });
    OnClick(nextButton, this, [](LevelsMenu& m) { m.Next(); });
    OnClick(reloadButton, this, [](LevelsMenu& m) { m.Reload(); });
    eng::Handle<LevelsMenu> self(this);
    if (eng::InputField* f = inputField.Get()) f->onEndEdit.AddListener([self](const std::string&) {
            if (LevelsMenu* m = self.Get()) m->SetFromInputField();
        });
    // Fills the box at once, instead of leaving the template's text until the next update.
    ShowCurrent();
}

void LevelsMenu::OnEnable() {
    LevelsEvents& reg = LevelsEvents::Get();
    eng::Handle<LevelsMenu> self(this);
    addToken = reg.events.OnRegisterAddButton.Subscribe([self](const CustomButtonData& d) {
        if (LevelsMenu* m = self.Get())
            if (CustomButtonsArea* a = m->customButtonsArea.Get()) a->AddElement(d);
    });
    reg.events.Subscribe(nullptr);
    // Forgets what the box last showed, so the next ShowCurrent writes any level from 0 up, even
    // an unchanged one.
    shownLevel = -1;
}

void LevelsMenu::OnDisable() { LevelsEvents::Get().events.OnRegisterAddButton.Unsubscribe(addToken); }

void LevelsMenu::ShowCurrent() {
    eng::InputField* f = inputField.Get();
    const int level = LevelsEvents::Get().CurrentLevel;
    // A focused box is left alone so that typing is not overwritten, and an unchanged level costs
    // no text update.
    if (!f || f->IsFocused() || level == shownLevel) return;
    shownLevel = level;
    f->SetTextWithoutNotify(std::to_string(level));
}

void LevelsMenu::SetFromInputField() {
    eng::InputField* f = inputField.Get();
    if (!f) return;
    // The range is checked before narrowing: 3000000000 is ignored rather than wrapped into
    // another level.
    if (auto v = ParseInt(f->text); v && *v >= INT32_MIN && *v <= INT32_MAX) Set(static_cast<int>(*v));
    // Done whether or not the text was accepted, so a rejected entry is replaced by the real level
    // at the next ShowCurrent.
    shownLevel = -1;
}

// ---- currencies page ----

void CurrenciesMenu::Start() {
    eng::Handle<CurrenciesMenu> self(this);
    if (eng::InputField* f = inputField.Get()) f->onEndEdit.AddListener([self](const std::string&) {
            if (CurrenciesMenu* m = self.Get()) m->SetFromInputField();
        });
    if (eng::Dropdown* d = dropdown.Get()) d->onValueChanged.AddListener([self](int i) {
            CurrenciesMenu* m = self.Get();
            if (!m) return;
            const auto& list = CurrenciesEvents::Get().currencies;
            // The index refers to the order in which RefreshList copied the names. The bounds
            // check covers a registry list that has since become shorter.
            if (i >= 0 && static_cast<size_t>(i) < list.size()) CurrenciesEvents::Get().SetCurrentCurrency(list[static_cast<size_t>(i)].name);
            m->Refresh();
        });
}

void CurrenciesMenu::OnEnable() {
    CurrenciesEvents& reg = CurrenciesEvents::Get();
    eng::Handle<CurrenciesMenu> self(this);
    // Needs no handle to the page: the new currency goes straight into the registry, and the page
    // hears of list changes through OnChangeCurrenciesList.
    currencyToken = reg.eventsCurrency.OnRegisterAddButton.Subscribe([](const CustomCurrencyData& d) { CurrenciesEvents::Get().AddCurrency(d); });
    buttonToken = reg.eventsButton.OnRegisterAddButton.Subscribe([self](const CustomButtonData& d) {
        CurrenciesMenu* m = self.Get();
        if (!m || !m->customCurrenciesArea) return;
        // A row's action may change the amount, and onClicked fires after the action, so the
        // refresh shows the new value.
        if (CustomButtonUI* row = m->customCurrenciesArea->AddElement(d)) row->onClicked.Subscribe([self] {
                if (CurrenciesMenu* mm = self.Get()) mm->Refresh();
            });
        // Applies the category filter to the new row, which would otherwise show whatever currency
        // is selected.
        m->Refresh();
    });
    listToken = reg.OnChangeCurrenciesList.Subscribe([self] {
        if (CurrenciesMenu* m = self.Get()) m->RefreshList();
    });
    // Currencies come before buttons, because each added button refreshes the page using the
    // current currency.
    reg.eventsCurrency.Subscribe(nullptr);
    reg.eventsButton.Subscribe(nullptr);
    RefreshList();
}

void CurrenciesMenu::OnDisable() {
    CurrenciesEvents& reg = CurrenciesEvents::Get();
    reg.eventsCurrency.OnRegisterAddButton.Unsubscribe(currencyToken);
    reg.eventsButton.OnRegisterAddButton.Unsubscribe(buttonToken);
    reg.OnChangeCurrenciesList.Unsubscribe(listToken);
}

void CurrenciesMenu::RefreshList() {
    CurrenciesEvents& reg = CurrenciesEvents::Get();
    if (eng::Dropdown* d = dropdown.Get()) {
        std::vector<std::string> names;
        for (auto& c : reg.currencies) names.push_back(c.name);
        d->ClearOptions();
        d->AddOptions(names);
        // Choosing entry 0 silently and then making the front currency current keeps the dropdown
        // and the registry in agreement. It also means that a change to the list resets the user's
        // selection to the first currency.
        d->SetValueWithoutNotify(0);
    }
    if (!reg.currencies.empty()) reg.SetCurrentCurrency(reg.currencies.front().name);
    Refresh();
}

void CurrenciesMenu::Refresh() {
    CurrenciesEvents& reg = CurrenciesEvents::Get();
    if (CustomButtonsArea* a = customCurrenciesArea.Get()) a->ShowCategory(reg.currentCurrency);
    const CustomCurrencyData* cur = reg.Current();
    // With no current currency, or one without a getter, the box keeps its old text.
    if (eng::InputField* f = inputField.Get(); f && cur && cur->getCurrency) f->SetTextWithoutNotify(std::to_string(cur->getCurrency()));
}

void CurrenciesMenu::Set(int value) {
    const CustomCurrencyData* cur = CurrenciesEvents::Get().Current();
    if (!cur || !cur->setCurrency) return;
    // Amounts never go below zero: typing -20 stores 0.
    cur->setCurrency(std::max(value, 0));
    Refresh();
}

void CurrenciesMenu::Add(int value) {
    const CustomCurrencyData* cur = CurrenciesEvents::Get().Current();
    if (!cur || !cur->getCurrency) return;
    // Added in 64 bits and then clamped, so 2147483647 + 100 stays 2147483647 instead of
    // overflowing, and 30 - 50 gives 0.
    const long long sum = static_cast<long long>(cur->getCurrency()) + value;
    Set(static_cast<int>(std::clamp<long long>(sum, 0, INT32_MAX)));
}

void CurrenciesMenu::SetFromInputField() {
    eng::InputField* f = inputField.Get();
    if (!f) return;
    // Text that does not parse or fit an int is ignored and stays in the box until the next
    // Refresh.
    if (auto v = ParseInt(f->text); v && *v >= INT32_MIN && *v <= INT32_MAX) Set(static_cast<int>(*v));
}

void CurrenciesMenu::ResetAll() {
    // Resets every currency, not just the selected one; those without a setter are skipped.
    for (auto& c : CurrenciesEvents::Get().currencies)
        if (c.setCurrency) c.setCurrency(0);
    Refresh();
}

// ---- UI toggles page ----

CustomToggle* CustomToggleArea::AddElement(const CustomToggleData& data) {
    eng::GameObject* go = area.AddRow(gameObject->GetWorld().GetEngine(), content.Get(), customPrefab, data.name, data.order);
    CustomToggle* row = go ? go->GetComponent<CustomToggle>() : nullptr;
    if (row) row->SetData(data);
    return row;
}

std::vector<CustomToggle*> CustomToggleArea::Rows() const {
    std::vector<CustomToggle*> out;
    // Skips rows whose object is gone or lacks the component, so callers get only usable pointers.
    // Use them at once and do not store them.
    for (auto& r : area.customElements)
        if (eng::GameObject* go = r.object.Get())
            if (auto* t = go->GetComponent<CustomToggle>()) out.push_back(t);
    return out;
}

void UIMenu::OnEnable() {
    ToggleEvents& reg = ToggleEvents::Get();
    eng::Handle<UIMenu> self(this);
    token = reg.events.OnRegisterAddButton.Subscribe([self](const CustomToggleData& d) {
        if (UIMenu* m = self.Get())
            if (CustomToggleArea* a = m->customToggleArea.Get()) a->AddElement(d);
    });
    reg.events.Subscribe(nullptr);
}

void UIMenu::OnDisable() { ToggleEvents::Get().events.OnRegisterAddButton.Unsubscribe(token); }

void UIMenu::AllNone(bool all) {
    // Goes through Set, so setters run only for entries whose getter reports a different state.
    if (CustomToggleArea* a = customToggleArea.Get())
        for (CustomToggle* t : a->Rows()) t->Set(all);
}

// ---- unlockables page ----

CustomUnlockableUI* CustomUnlockableArea::AddElement(const CustomUnlockableData& data) {
    eng::GameObject* go = area.AddRow(gameObject->GetWorld().GetEngine(), content.Get(), customPrefab, data.name, data.order);
    CustomUnlockableUI* row = go ? go->GetComponent<CustomUnlockableUI>() : nullptr;
    if (row) row->SetData(data);
    return row;
}

std::vector<CustomUnlockableUI*> CustomUnlockableArea::Rows() const {
    std::vector<CustomUnlockableUI*> out;
    for (auto& r : area.customElements)
        if (eng::GameObject* go = r.object.Get())
            if (auto* u = go->GetComponent<CustomUnlockableUI>()) out.push_back(u);
    return out;
}

void UnlockableMenu::Start() {
    eng::Handle<UnlockableMenu> self(this);
    if (CustomUnlockableArea* a = customUnlockableArea.Get())
        if (eng::Dropdown* d = a->dropdown.Get()) d->onValueChanged.AddListener([self](int i) {
                UnlockableMenu* m = self.Get();
                // The index is looked up in the categories list that Open used to fill the
                // dropdown, so the two must be rebuilt together.
                if (m && i >= 0 && static_cast<size_t>(i) < m->categories.size()) m->ShowCategory(m->categories[static_cast<size_t>(i)]);
            });
}

void UnlockableMenu::OnEnable() {
    UnlockableEvents& reg = UnlockableEvents::Get();
    eng::Handle<UnlockableMenu> self(this);
    token = reg.events.OnRegisterAddButton.Subscribe([self](const CustomUnlockableData& d) {
        UnlockableMenu* m = self.Get();
        if (!m || !m->customUnlockableArea) return;
        // Each new row reports its own equipping, which lets the page keep one item equipped per
        // category.
        if (CustomUnlockableUI* row = m->customUnlockableArea->AddElement(d)) row->OnEquiped.Subscribe([self](CustomUnlockableUI* r) {
                if (UnlockableMenu* mm = self.Get()) mm->Equiped(r);
            });
    });
    reg.events.Subscribe(nullptr);
}

void UnlockableMenu::OnDisable() { UnlockableEvents::Get().events.OnRegisterAddButton.Unsubscribe(token); }

void UnlockableMenu::Open() {
    Menu::Open();
    CustomUnlockableArea* a = customUnlockableArea.Get();
    if (!a) return;
    // Sorting first makes the category order follow the rows' order; it also drops rows whose
    // objects are gone.
    a->area.SortAll();
    categories.clear();
    // Keeps the first occurrence of each category: rows in A, B, A give A, B. A category that
    // arrives later is listed at the next Open.
    for (CustomUnlockableUI* r : a->Rows())
        if (std::find(categories.begin(), categories.end(), r->category) == categories.end()) categories.push_back(r->category);
    if (eng::Dropdown* d = a->dropdown.Get()) {
        d->ClearOptions();
        d->AddOptions(categories);
        d->SetValueWithoutNotify(0);
    }
    // Matches the dropdown's silent reset to entry 0, which does not call the listener.
    ShowCategory(categories.empty() ? std::string() : categories.front());
}

void UnlockableMenu::ShowCategory(const std::string& category) {
    // Remembered because Equiped and AllNone limit themselves to the category on show.
    selectedCategory = category;
    if (CustomUnlockableArea* a = customUnlockableArea.Get())
        for (CustomUnlockableUI* r : a->Rows()) r->gameObject->SetActive(r->category == category);
}

// Switches off the other rows of the selected category after one was equipped. It writes through
// their setters and refreshes them without notification, so no toggle listener runs in turn. Rows
// with the same name as the equipped one are left alone, as they may stand for the same item.
void UnlockableMenu::Equiped(CustomUnlockableUI* row) {
    CustomUnlockableArea* a = customUnlockableArea.Get();
    if (!a || !row) return;
    for (CustomUnlockableUI* r : a->Rows())
        if (r != row && r->category == selectedCategory && r->name != row->name) {
            if (r->data.setIsEquiped) r->data.setIsEquiped(false);
            r->Refresh();
        }
}

void UnlockableMenu::UnlockAll() {
    // The registry goes first; the rows then write through their own setters and read the result
    // back into their toggles.
    UnlockableEvents::Get().UnlockAll();
    if (CustomUnlockableArea* a = customUnlockableArea.Get())
        for (CustomUnlockableUI* r : a->Rows()) r->SetUnlocked(true);
}

void UnlockableMenu::ResetAll() {
    UnlockableEvents::Get().ResetAll();
    if (CustomUnlockableArea* a = customUnlockableArea.Get())
        for (CustomUnlockableUI* r : a->Rows()) r->SetUnlocked(false);
}

// Unlike UnlockAll and ResetAll, this touches only the category on show.
void UnlockableMenu::AllNone(bool all) {
    if (CustomUnlockableArea* a = customUnlockableArea.Get())
        for (CustomUnlockableUI* r : a->Rows())
            if (r->category == selectedCategory) r->SetUnlocked(all);
}

// ---- main menu ----

void MainMenu::CheckButtonAvailability() {
    // Stays disabled while there is no member editor or it has no scripts to show.
    if (eng::Button* b = membersEditorButton.Get()) b->interactable = membersEditor && !membersEditor->scripts.empty();
    if (eng::Button* b = eventsButton.Get()) {
        EventsMenu* ev = eventsMenu.Get();
        CustomButtonsArea* area = ev ? ev->customButtonsArea.Get() : nullptr;
        // Buttons registered before the page first showed wait in the queue: they count too,
        // or the page that would show them could never be opened.
        b->interactable = (area && area->Count() > 0) || !InGameButtons::Get().events.onInitFinishedCallbacks.empty();
    }
    if (eng::Button* b = vsButton.Get()) b->interactable = true;
}

void MainMenu::OpenLastMenu() {
    // Availability is worked out again before each opening, since entries may have been registered
    // since the last one.
    CheckButtonAvailability();
    Open();
}

}  // namespace Tarvex::Analysis
