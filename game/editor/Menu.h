// The pages of the developer editor. A page opens by marking its own button and, when it has
// no current sub-page, changing to its default one; ChangeMenu hides and closes the current
// sub-page and shows and opens the new one. MenuButton asks its parent page to change to its
// linked page.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Selectable.h"

namespace Tarvex::Analysis {

class MenuButton;

class Menu : public eng::Component {
    ENG_COMPONENT(Menu, eng::Component)
public:
    eng::Handle<MenuButton> ownButton;
    eng::Handle<Menu> currentSubMenu;
    eng::Handle<Menu> defaultSubMenu;
    std::string page;  // traced as `editor` (`page`) when the page opens; empty: not traced

    virtual void Open();
    void ChangeMenu(Menu* newMenu);
    virtual void Close();

    static void Reflect(eng::TypeBuilder<Menu>& t);
};

class MenuButton : public eng::Component {
    ENG_COMPONENT(MenuButton, eng::Component)
public:
    eng::Handle<Menu> parentMenu;
    eng::Handle<Menu> linkedMenu;
    eng::Handle<eng::GameObject> selectedMark;
    eng::Handle<eng::Button> button;

    void Start() override;
    void OnClick();
    void Select();
    void UnSelect();

    static void Reflect(eng::TypeBuilder<MenuButton>& t) {
        t.Field("parentMenu", &MenuButton::parentMenu)
            .Field("linkedMenu", &MenuButton::linkedMenu)
            .Field("selectedMark", &MenuButton::selectedMark)
            .Field("button", &MenuButton::button);
    }
};

}  // namespace Tarvex::Analysis
