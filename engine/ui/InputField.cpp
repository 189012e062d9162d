/*
 * Turns key names into edits of one UTF-8 string and raises events around them. ProcessKey sends
 * printable keys through TypeCharacter, which applies the content filter and the length limit,
 * while the text setters bypass both. Focus is requested through the UiSystem when there is one,
 * and SetFocused raises the select and end-edit events.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/UiSystem.h"

namespace eng {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Number of UTF-8 code points, for the character limit.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a code point, so only the others count: a two-byte "é"
    // adds one.
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}
}  // namespace

bool InputField::AcceptsCharacter(InputContentType type, std::string_view current, char c) {
    switch (type) {
        case InputContentType::Standard: return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
        case InputContentType::DigitsOnly: return IsDigit(c);
        case InputContentType::IntegerNumber: return IsDigit(c) || (c == '-' && current.empty());
        case InputContentType::DecimalNumber:
            if (IsDigit(c) || (c == '-' && current.empty())) return true;
            // Whichever separator comes first shuts out both: after "1,5" a point is refused too.
            return (c == '.' || c == ',') && current.find_first_of(".,") == std::string_view::npos;
    }
    return false;
}

void InputField::SetText(const std::string& value) {
    // Stopping on equal text keeps a listener that sets the same value again from recursing.
    if (value == text) return;
    SetTextWithoutNotify(value);
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = value;
    RefreshDisplay();
}

bool InputField::TypeCharacter(char c) {
    if (readOnly || !AcceptsCharacter(contentType, text, c)) return false;
    if (characterLimit > 0 && CodePoints(text) >= static_cast<size_t>(characterLimit)) return false;
    text.push_back(c);
    RefreshDisplay();
    onValueChanged.Invoke(text);
    return true;
}

void InputField::ProcessKey(std::string_view key) {
    if (key == "return" || key == "enter" || key == "keypad enter") {
        DeactivateInput();
    } else if (key == "escape") {
        // The restore comes before focus is given up, so onEndEdit carries the old text;
        // onValueChanged is not raised for it.
        SetTextWithoutNotify(textAtSelect);
        DeactivateInput();
    } else if (key == "backspace") {
        if (readOnly || text.empty()) return;
        // Steps back over continuation bytes to remove a whole code point: in the three-byte "aé"
        // cut goes from 2 to 1, leaving "a".
        size_t cut = text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.erase(cut);
        RefreshDisplay();
        onValueChanged.Invoke(text);
    } else if (key == "space") {
        TypeCharacter(' ');
    } else if (key.size() == 1) {
        TypeCharacter(key[0]);
    } else if (key.size() == 8 && key.starts_with("keypad ")) {
        // "keypad 7" has eight characters and the one at index 7 is the key itself.
        TypeCharacter(key[7]);
    }
}

void InputField::Select() {
    if (!IsInteractable()) return;
    if (auto* ui = gameObject->GetWorld().GetEngine().GetSystem<UiSystem>()) ui->SetFocus(this);
    else SetFocused(true);
}

void InputField::DeactivateInput() {
    if (!focused) return;
    if (auto* ui = gameObject->GetWorld().GetEngine().GetSystem<UiSystem>(); ui && ui->Focused() == this) ui->SetFocus(nullptr);
    else SetFocused(false);
}

void InputField::SetFocused(bool value) {
    if (value == focused) return;
    focused = value;
    if (focused) {
        // Saved before onSelect runs, so a listener that changes the text does not alter what
        // Escape restores.
        textAtSelect = text;
        onSelect.Invoke(text);
    } else if (!silent) {
        onEndEdit.Invoke(text);
        onDeselect.Invoke(text);
    }
}

void InputField::OnPointerDown(const PointerEventData&) { Select(); }

void InputField::OnDisable() {
    // Being destroyed (a scene unloading) ends the edit without telling listeners, which may be
    // going away too.
    silent = gameObject->IsDestroyRequested() || IsDestroyRequested();
    // SetFocused consults silent, so the flag has to be set before this call.
    DeactivateInput();
    silent = false;
}

void InputField::RefreshDisplay() {
    // This runs every LateUpdate, so the label and placeholder are written only when they differ.
    if (Text* t = textComponent.Get(); t && t->text != text) t->text = text;
    if (GameObject* p = placeholder.Get(); p && p->ActiveSelf() != text.empty()) p->SetActive(text.empty());
}

}  // namespace eng
