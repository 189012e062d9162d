/*
 * Switches between nested pages so that a parent shows at most one current sub-page. A tap on a
 * MenuButton goes to the parent's ChangeMenu, which closes the old page and opens the new one;
 * Open and Close in turn mark and unmark the page's own button.
 */
#include "game/editor/Menu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tarvex::Analysis {

void Menu::Open() {
    if (!page.empty())
        if (eng::Trace& trace = gameObject->GetWorld().GetEngine().trace; trace.Active()) trace.Emit("editor", {{"page", page}});
    if (MenuButton* b = ownButton.Get()) b->Select();
    // Only applies while no sub-page is current, so reopening a page keeps the sub-page last
    // chosen.
    if (!currentSubMenu && defaultSubMenu) ChangeMenu(defaultSubMenu.Get());
}

void Menu::ChangeMenu(Menu* newMenu) {
    if (Menu* current = currentSubMenu.Get()) {
        current->gameObject->SetActive(false);
        current->Close();
    }
    // Cleared before the null test, so ChangeMenu(nullptr) simply closes the current sub-page and
    // leaves none.
    currentSubMenu = {};
    if (!newMenu) return;
    newMenu->gameObject->SetActive(true);
    newMenu->Open();
    currentSubMenu = eng::Handle<Menu>(newMenu);
}

void Menu::Close() {
    if (MenuButton* b = ownButton.Get()) b->UnSelect();
}

void MenuButton::Start() {
    // The listener holds a handle, not a raw pointer, so a tap after this component is destroyed
    // does nothing.
    eng::Handle<MenuButton> self(this);
    if (eng::Button* b = button.Get()) b->onClick.AddListener([self] {
            if (MenuButton* m = self.Get()) m->OnClick();
        });
}

void MenuButton::OnClick() {
    Menu* parent = parentMenu.Get();
    if (!parent) {
        eng::Log::Warning("No parent menu");
        return;
    }
    parent->ChangeMenu(linkedMenu.Get());
}

void MenuButton::Select() {
    if (eng::GameObject* m = selectedMark.Get()) m->SetActive(true);
}

void MenuButton::UnSelect() {
    if (eng::GameObject* m = selectedMark.Get()) m->SetActive(false);
}

void Menu::Reflect(eng::TypeBuilder<Menu>& t) {
    t.Field("ownButton", &Menu::ownButton).Field("defaultSubMenu", &Menu::defaultSubMenu).Field("page", &Menu::page);
}

}  // namespace Tarvex::Analysis
