// A text box. A press on it takes the keyboard focus (a press anywhere else, Return or Escape
// gives it up); while focused the keys typed that frame edit the text. The content type
// filters typed characters: IntegerNumber takes digits and a leading minus, DecimalNumber also
// one decimal point, DigitsOnly digits alone. Text set from code is not filtered. Losing focus
// raises onEndEdit with the final text (Escape first restores the text the edit began with).
// textComponent shows the text, placeholder is shown while it is empty.
#pragma once
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace eng {

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, DigitsOnly };

class InputField : public Selectable {
    ENG_COMPONENT(InputField, Selectable)
public:
    std::string text;
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0;  // 0: no limit
    bool readOnly = false;
    Handle<Text> textComponent;
    Handle<GameObject> placeholder;

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSelect;
    UiEvent<const std::string&> onDeselect;

    // Whether typing c after `current` keeps the text valid for the content type.
    static bool AcceptsCharacter(InputContentType type, std::string_view current, char c);

    void SetText(const std::string& value);  // notifies onValueChanged when it changes
    void SetTextWithoutNotify(const std::string& value);
    bool IsFocused() const { return focused; }
    void Select();          // takes the keyboard focus
    void DeactivateInput(); // gives it up, raising onEndEdit
    // One key as the input reports it ("a", "7", "space", "backspace", "return", "escape").
    void ProcessKey(std::string_view key);
    bool TypeCharacter(char c);  // false when filtered out

    void OnPointerDown(const PointerEventData& e) override;
    void Start() override { RefreshDisplay(); }
    void LateUpdate() override { RefreshDisplay(); }
    void OnDisable() override;

    static void Reflect(TypeBuilder<InputField>& t) {
        t.Field("text", &InputField::text)
            .Field("contentType", &InputField::contentType)
            .Field("characterLimit", &InputField::characterLimit)
            .Field("readOnly", &InputField::readOnly)
            .Field("textComponent", &InputField::textComponent)
            .Field("placeholder", &InputField::placeholder);
    }

private:
    friend class UiSystem;
    void SetFocused(bool value);
    void RefreshDisplay();
    bool focused = false;
    bool silent = false;
    std::string textAtSelect;
};

}  // namespace eng

ENG_ENUM(eng::InputContentType,
         {{"Standard", 0}, {"IntegerNumber", 1}, {"DecimalNumber", 2}, {"DigitsOnly", 3}})
