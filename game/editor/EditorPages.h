// The editor's pages other than the member editor: the main menu that holds them, the events
// page (buttons registered by game code and CustomInGameButton components), levels,
// currencies, UI toggles and unlockables. Each page attaches its listener to its registry while
// it is switched on, so registrations made before it first showed appear then.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/core/EditorRegistry.h"
#include "game/editor/CustomRows.h"
#include "game/editor/MembersEditor.h"
#include "game/editor/Menu.h"

namespace Tarvex::Analysis {

// The buttons CustomInGameButton components put on the events page.
struct InGameButtons {
    // Adding and removing run through separate channels: a registration carries a whole
    // CustomButtonData record, while a removal below needs just a string to find its row.
    CustomEvents<CustomButtonData> events;
    eng::Event<const std::string&> OnRemove;
    static InGameButtons& Get();
};

// A list of registered buttons (events, levels, currencies pages).
class CustomButtonsArea : public eng::Component {
    ENG_COMPONENT(CustomButtonsArea, eng::Component)
public:
    eng::Handle<eng::GameObject> content;
    std::string customPrefab;
    // Runtime state, left out of Reflect: reflection knows this component by its content and
    // customPrefab alone. The same split holds in the toggle and unlockable areas below.
    CustomArea area;

    CustomButtonUI* AddElement(const CustomButtonData& data);
    // The area is a plain member and not a component, so the world has to be handed to it. This
    // component must therefore sit on a game object when it is called.
    void RemoveElement(const std::string& name) { area.RemoveElement(gameObject->GetWorld(), name); }
    // Shows only the rows of that category.
    void ShowCategory(const std::string& category);
    // Takes the size of the area's own list and does not look at whether a row is switched on.
    int Count() const { return static_cast<int>(area.customElements.size()); }

    static void Reflect(eng::TypeBuilder<CustomButtonsArea>& t) {
        t.Field("content", &CustomButtonsArea::content).Field("customPrefab", &CustomButtonsArea::customPrefab);
    }
};

// Keeps one token for additions and one for removals, because the two listeners are attached and
// released separately.
class EventsMenu : public Menu {
    ENG_COMPONENT(EventsMenu, Menu)
public:
    eng::Handle<CustomButtonsArea> customButtonsArea;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(eng::TypeBuilder<EventsMenu>& t) { t.Field("customButtonsArea", &EventsMenu::customButtonsArea); }

private:
    int addToken = 0, removeToken = 0;
};

class LevelsMenu : public Menu {
    ENG_COMPONENT(LevelsMenu, Menu)
public:
    eng::Handle<eng::InputField> inputField;
    eng::Handle<CustomButtonsArea> customButtonsArea;
    eng::Handle<eng::Button> resetAllButton, unlockAllButton, resetGameButton, previousButton, nextButton, reloadButton;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // Polled each frame, so the page does not depend on being told when the level changes
    // somewhere else.
    void Update() override { ShowCurrent(); }
    // This and the short methods after it forward to the shared LevelsEvents, looked up on each
    // call. The page holds no pointer to it and decides nothing about levels itself.
    void ResetAll() { LevelsEvents::Get().ResetAll(); }
    void UnlockAll() { LevelsEvents::Get().UnlockAll(); }
    void ResetGame() { LevelsEvents::Get().ResetGame(); }
    void Previous() { LevelsEvents::Get().Previous(); }
    void Next() { LevelsEvents::Get().Next(); }
    // The number goes on as given; limits on it are up to whoever handles LevelsEvents.
    void Set(int value) { LevelsEvents::Get().SetValue(value); }
    void SetFromInputField();
    void Reload() { LevelsEvents::Get().Reload(); }

    static void Reflect(eng::TypeBuilder<LevelsMenu>& t) {
        t.Field("inputField", &LevelsMenu::inputField)
            .Field("customButtonsArea", &LevelsMenu::customButtonsArea)
            .Field("resetAllButton", &LevelsMenu::resetAllButton)
            .Field("unlockAllButton", &LevelsMenu::unlockAllButton)
            .Field("resetGameButton", &LevelsMenu::resetGameButton)
            .Field("previousButton", &LevelsMenu::previousButton)
            .Field("nextButton", &LevelsMenu::nextButton)
            .Field("reloadButton", &LevelsMenu::reloadButton);
    }

private:
    void ShowCurrent();
    // -1 differs from every non-negative level number, so it can stand for nothing shown yet.
    int shownLevel = -1;
    int addToken = 0;
};

class CurrenciesMenu : public Menu {
    ENG_COMPONENT(CurrenciesMenu, Menu)
public:
    eng::Handle<eng::InputField> inputField;
    eng::Handle<CustomButtonsArea> customCurrenciesArea;
    eng::Handle<eng::Dropdown> dropdown;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Add(int value);
    void Set(int value);
    // Taking away is adding the negated amount: Remove(5) becomes Add(-5), and Remove(-5) gives 5.
    // A change to Add therefore changes both directions.
    void Remove(int value) { Add(-value); }
    void SetFromInputField();
    // Goes through Set, so a reset follows the same path as entering 0. ResetAll is a separate
    // method with its own path.
    void Reset() { Set(0); }
    void ResetAll();
    void RefreshList();
    void Refresh();

    static void Reflect(eng::TypeBuilder<CurrenciesMenu>& t) {
        t.Field("inputField", &CurrenciesMenu::inputField)
            .Field("customCurrenciesArea", &CurrenciesMenu::customCurrenciesArea)
            .Field("dropdown", &CurrenciesMenu::dropdown);
    }

private:
    // One token per listener. Keep them apart: sharing one would lose the means to detach the
    // other listeners when the page is switched off.
    int currencyToken = 0, buttonToken = 0, listToken = 0;
};

class CustomToggleArea : public eng::Component {
    ENG_COMPONENT(CustomToggleArea, eng::Component)
public:
    eng::Handle<eng::GameObject> content;
    std::string customPrefab;
    CustomArea area;
    CustomToggle* AddElement(const CustomToggleData& data);
    // Returns a new list of raw pointers. Unlike the handles used for the fields here, these
    // cannot tell that a row has gone, so use the list at once and do not store it.
    std::vector<CustomToggle*> Rows() const;
    static void Reflect(eng::TypeBuilder<CustomToggleArea>& t) {
        t.Field("content", &CustomToggleArea::content).Field("customPrefab", &CustomToggleArea::customPrefab);
    }
};

class UIMenu : public Menu {
    ENG_COMPONENT(UIMenu, Menu)
public:
    eng::Handle<CustomToggleArea> customToggleArea;
    void OnEnable() override;
    void OnDisable() override;
    // One method serves both choices: true for all, false for none.
    void AllNone(bool all);
    static void Reflect(eng::TypeBuilder<UIMenu>& t) { t.Field("customToggleArea", &UIMenu::customToggleArea); }

private:
    int token = 0;
};

class CustomUnlockableArea : public eng::Component {
    ENG_COMPONENT(CustomUnlockableArea, eng::Component)
public:
    eng::Handle<eng::GameObject> content;
    std::string customPrefab;
    // Belongs to the area and not to UnlockableMenu, which has to go through customUnlockableArea
    // to reach it.
    eng::Handle<eng::Dropdown> dropdown;
    CustomArea area;
    CustomUnlockableUI* AddElement(const CustomUnlockableData& data);
    std::vector<CustomUnlockableUI*> Rows() const;
    static void Reflect(eng::TypeBuilder<CustomUnlockableArea>& t) {
        t.Field("content", &CustomUnlockableArea::content)
            .Field("customPrefab", &CustomUnlockableArea::customPrefab)
            .Field("dropdown", &CustomUnlockableArea::dropdown);
    }
};

class UnlockableMenu : public Menu {
    ENG_COMPONENT(UnlockableMenu, Menu)
public:
    eng::Handle<CustomUnlockableArea> customUnlockableArea;
    // Not listed in Reflect, so it is working state of the page and starts out empty.
    std::string selectedCategory;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // The one page in this header that overrides Open; the others do their setup in Start and
    // OnEnable.
    void Open() override;
    void UnlockAll();
    void ResetAll();
    void AllNone(bool all);
    void ShowCategory(const std::string& category);

    static void Reflect(eng::TypeBuilder<UnlockableMenu>& t) { t.Field("customUnlockableArea", &UnlockableMenu::customUnlockableArea); }

private:
    void Equiped(CustomUnlockableUI* row);
    std::vector<std::string> categories;
    int token = 0;
};

class MainMenu : public Menu {
public:
    using Super = Menu;
    // The game has a main menu of its own; the editor's is named after its namespace.
    static constexpr const char* kTypeName = "Tarvex.Analysis.MainMenu";
    // Written by hand along with Super and kTypeName, where the other pages use ENG_COMPONENT. It
    // has to return this class's own record, or code asking through a base pointer would take the
    // object for a plain Menu.
    const eng::TypeInfo& GetTypeInfo() const override { return eng::TypeOf<MainMenu>(); }

    eng::Handle<MembersEditor> membersEditor;
    eng::Handle<EventsMenu> eventsMenu;
    eng::Handle<eng::Button> membersEditorButton, eventsButton, vsButton;

    void CheckButtonAvailability();
    void OpenLastMenu();

    // The strings are the names reflection uses for the fields. Renaming a C++ member leaves its
    // string as it was, and changing a string changes the name that lookups must use.
    static void Reflect(eng::TypeBuilder<MainMenu>& t) {
        t.Field("membersEditor", &MainMenu::membersEditor)
            .Field("eventsMenu", &MainMenu::eventsMenu)
            .Field("membersEditorButton", &MainMenu::membersEditorButton)
            .Field("eventsButton", &MainMenu::eventsButton)
            .Field("vsButton", &MainMenu::vsButton);
    }
};

}  // namespace Tarvex::Analysis
