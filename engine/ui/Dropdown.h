// A drop-down list of text options. captionText shows the chosen one. A click opens the list
// as objects at the top of the dropdown's canvas: a full-screen "Blocker" (a click on it closes
// the list) and a "Dropdown List" of rows "Item 0", "Item 1"... (each a Button with a "Label"
// text) hanging below the dropdown; clicking a row chooses it and closes the list.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace eng {

class Dropdown : public Selectable {
    ENG_COMPONENT(Dropdown, Selectable)
public:
    std::vector<std::string> options;
    int value = 0;
    Handle<Text> captionText;
    float itemHeight = 80;  // reference pixels per row of the open list
    Color listColor{1, 1, 1, 1};
    Color itemTextColor{0, 0, 0, 1};
    UiEvent<int> onValueChanged;

    void SetValue(int index);  // clamped to the options; notifies when it changes
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list); }
    GameObject* List() const { return list.Get(); }

    void OnPointerClick(const PointerEventData& e) override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override { Hide(); }

    static void Reflect(TypeBuilder<Dropdown>& t) {
        t.Field("options", &Dropdown::options)
            .Field("value", &Dropdown::value)
            .Field("captionText", &Dropdown::captionText)
            .Field("itemHeight", &Dropdown::itemHeight)
            .Field("listColor", &Dropdown::listColor)
            .Field("itemTextColor", &Dropdown::itemTextColor)
            .Method("Show", &Dropdown::Show)
            .Method("Hide", &Dropdown::Hide);
    }

private:
    int Clamp(int index) const;
    Handle<GameObject> list;
    Handle<GameObject> blocker;
};

}  // namespace eng
