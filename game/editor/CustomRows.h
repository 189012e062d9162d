// The row lists of the editor's pages: buttons registered by game code (events, levels,
// currencies), UI toggles and unlockable items. Each list makes a row from its template under
// `content` for every entry, keeps the rows ordered by the entries' `order`, and drops a row
// when its entry is removed.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/EditorRegistry.h"

namespace Tarvex::Analysis {

class CustomButtonUI : public eng::Component {
    ENG_COMPONENT(CustomButtonUI, eng::Component)
public:
    std::string name;
    int order = 0;
    eng::Handle<eng::Text> buttonText;
    eng::Handle<eng::Image> buttonBackground;
    eng::Handle<eng::Button> button;
    std::string category;
    std::function<void()> action;
    eng::Event<> onClicked;  // after the action (a page refreshes what it shows)

    void SetData(const CustomButtonData& data);
    void Start() override { Wire(); }
    void OnClick();
    // Rows may stay hidden (another category) past their first frame: listeners are set with the data.
    void Wire();
    bool wired = false;
    static void Reflect(eng::TypeBuilder<CustomButtonUI>& t) {
        t.Field("buttonText", &CustomButtonUI::buttonText).Field("buttonBackground", &CustomButtonUI::buttonBackground).Field("button", &CustomButtonUI::button);
    }
};

class CustomToggle : public eng::Component {
    ENG_COMPONENT(CustomToggle, eng::Component)
public:
    std::string name;
    int order = 0;
    eng::Handle<eng::Text> text;
    eng::Handle<eng::Toggle> activatedToggle;
    std::function<bool()> getIsActivated;
    std::function<void(bool)> setIsActivated;

    void SetData(const CustomToggleData& data);
    void Start() override { Wire(); }
    void Set(bool on);  // writes through the setter when it differs
    // Rows may stay hidden (another category) past their first frame: listeners are set with the data.
    void Wire();
    bool wired = false;
    static void Reflect(eng::TypeBuilder<CustomToggle>& t) { t.Field("text", &CustomToggle::text).Field("activatedToggle", &CustomToggle::activatedToggle); }
};

class CustomUnlockableUI : public eng::Component {
    ENG_COMPONENT(CustomUnlockableUI, eng::Component)
public:
    std::string name;
    int order = 0;
    std::string category;
    eng::Handle<eng::Text> text;
    eng::Handle<eng::Image> image;
    eng::Handle<eng::Toggle> unlockedToggle;
    eng::Handle<eng::Toggle> equipedToggle;
    CustomUnlockableData data;
    eng::Event<CustomUnlockableUI*> OnEquiped;

    void SetData(const CustomUnlockableData& entry);
    void Start() override { Wire(); }
    void Refresh();
    void SetUnlocked(bool on);
    void SetEquiped(bool on);
    // Rows may stay hidden (another category) past their first frame: listeners are set with the data.
    void Wire();
    bool wired = false;
    static void Reflect(eng::TypeBuilder<CustomUnlockableUI>& t) {
        t.Field("text", &CustomUnlockableUI::text)
            .Field("image", &CustomUnlockableUI::image)
            .Field("unlockedToggle", &CustomUnlockableUI::unlockedToggle)
            .Field("equipedToggle", &CustomUnlockableUI::equipedToggle);
    }
};

// The rows of one list, by entry name; the list's component owns one.
class CustomArea {
public:
    // Creates a row from the template; nullptr when the template is missing or wrong.
    eng::GameObject* AddRow(eng::Engine& engine, eng::GameObject* content, const std::string& prefab, const std::string& name, int order);
    void RemoveElement(eng::World& world, const std::string& name);
    // Orders the rows by `order` (stable) and places them so among their siblings.
    void SortAll();
    struct Row {
        std::string name;
        int order;
        eng::Handle<eng::GameObject> object;
    };
    std::vector<Row> customElements;
    void Clear(eng::World& world);
};

}  // namespace Tarvex::Analysis
