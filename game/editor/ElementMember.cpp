/*
 * Runs the rows of the member editor: headers that fold their children, and field rows that show
 * one reflected field in a suitable control and write edits back. SetType picks the control and
 * the setters then fill it, each storing the shown text in originalValue. User edits arrive
 * through the listeners hooked up in Start and end in WriteInputField, which parses, compares,
 * writes, reports to the live editor and runs callbacks. Reset goes the other way, from
 * originalValue back to the field and the control. The label must hold the field's name first,
 * since lookups go by its text.
 */
#include "game/editor/ElementMember.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/editor/HSVA.h"
#include "game/editor/MemberText.h"
#include "game/editor/MembersEditor.h"

namespace Tarvex::Analysis {

using Visual::UI::ColorDistance2;
using Visual::UI::ParseHtmlColor;
using Visual::UI::ToHtmlRGBA;

namespace {
// Accepts null, so a row built without some control needs no check at the call. It switches the
// whole game object, including whatever else sits on it.
void Show(eng::Component* c, bool on) {
    if (c) c->gameObject->SetActive(on);
}
// Squared distance over the first n components, which saves the root. Callers compare it with
// 1e-10, a distance of 1e-5: a change of 0.001 in one component gives 1e-6 and counts as
// different.
float Dist2(const eng::Vec4& a, const eng::Vec4& b, int n) {
    float d = 0;
    for (int i = 0; i < n; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
    return d;
}
// Writes just n numbers, so a two-component field gets [1, 2] from (1, 2, 0, 0) and not four
// entries.
nlohmann::json VecJson(const eng::Vec4& v, int n) {
    nlohmann::json j = nlohmann::json::array();
    for (int i = 0; i < n; ++i) j.push_back(v[i]);
    return j;
}
}  // namespace

// ---- headers ----

void ElementTitle::Start() {
    // The listener holds a handle instead of this, so a click that comes after the title is
    // destroyed finds null and does nothing.
    eng::Handle<ElementTitle> self(this);
    if (eng::Button* b = button.Get()) b->onClick.AddListener([self] {
            if (ElementTitle* t = self.Get()) t->Interact();
        });
    if (eng::Text* t = buttonImage.Get()) t->text = isOpen ? unfold : fold;
}

void ElementTitle::Interact() {
    isOpen = !isOpen;
    // Rows are held by handle, and one that has been destroyed in the meantime is skipped.
    for (auto& h : childElements)
        if (eng::GameObject* row = h.Get()) row->SetActive(isOpen);
    if (eng::Text* t = buttonImage.Get()) t->text = isOpen ? unfold : fold;
}

// Rows join switched off, which matches a title that has not been opened; Interact shows them when
// it opens.
void ElementTitle::PopulateChildElement(eng::GameObject* row) {
    if (!row) return;
    childElements.emplace_back(row);
    row->SetActive(false);
}

// ---- field rows ----

const eng::FieldInfo* ElementMember::Field() const {
    // Looked up afresh on each call, with the label's text as the key, so the label must match the
    // field's name exactly. Null means there is nothing to edit, and callers stop there.
    ScriptAccess* access = scriptAccess.Get();
    const std::string name = Label();
    if (!access || name.empty()) return nullptr;
    return access->GetField(name);
}

eng::Component* ElementMember::Target() const {
    ScriptAccess* access = scriptAccess.Get();
    return access ? access->script.Get() : nullptr;
}

std::string ElementMember::Label() const {
    eng::Text* t = label.Get();
    return t ? t->text : std::string();
}

// Gives 0 for types that are not vectors, so loops over the components do nothing for them.
int ElementMember::Dimension() const {
    switch (variableType) {
        case ElementVariableType::vector2: return 2;
        case ElementVariableType::vector3: return 3;
        case ElementVariableType::vector4: return 4;
        default: return 0;
    }
}

void ElementMember::Start() {
    // SetType calls Start itself, and the engine may call it again later. Without this guard each
    // listener would be attached twice and each edit handled twice.
    if (wired) return;
    wired = true;
    eng::Handle<ElementMember> self(this);
    // Turns a function on the row into a listener for any event: it drops the event's arguments
    // and looks the row up at call time, doing nothing once the row is gone.
    auto with = [self](auto fn) {
        return [self, fn](auto&&...) {
            if (ElementMember* m = self.Get()) fn(*m);
        };
    };
    if (eng::InputField* f = inputField.Get()) {
        f->onEndEdit.AddListener(with([](ElementMember& m) {
            // A slider row sends the typed number to the slider, whose own listener then does the
            // writing. The type is tested when the edit happens, so the listener still fits after
            // SetType gives the row another type.
            if (m.variableType == ElementVariableType::slider) m.ChangeFromInputField();
            else m.WriteInputField();
        }));
        f->onValueChanged.AddListener(with([](ElementMember& m) {
            if (m.variableType == ElementVariableType::byteFormat) m.OnValueChangedByte();
        }));
    }
    if (eng::Slider* s = slider.Get()) s->onValueChanged.AddListener(with([](ElementMember& m) {
            // The box is brought up to date first, so callbacks run by the write find both
            // controls showing the same number.
            m.ChangeFromSlider();
            m.WriteInputField();
        }));
    if (eng::Toggle* t = toggle.Get()) t->onValueChanged.AddListener(with([](ElementMember& m) { m.WriteInputField(); }));
    if (eng::Dropdown* d = dropdown.Get()) d->onValueChanged.AddListener(with([](ElementMember& m) { m.WriteInputField(); }));
    if (eng::Button* b = resetButton.Get()) b->onClick.AddListener(with([](ElementMember& m) { m.Reset(); }));
    if (VectorManager* vm = vectorManager.Get())
        for (int i = 0; i < 4; ++i)
            if (eng::InputField* box = vm->Box(i)) box->onEndEdit.AddListener([self, i](const std::string&) {
                    if (ElementMember* m = self.Get()) {
                        m->ChangeFromVector(i);
                        m->WriteInputField();
                    }
                });
    // The picked colour reaches the field through the row's text form of a colour, as a typed
    // one would.
    if (Visual::UI::ColorButton* cb = colorButton.Get())
        cb->onColorChosen.Subscribe([self](const Visual::UI::HSVARef& r) {
            ElementMember* m = self.Get();
            if (!m || !r) return;
            eng::Color c = r->HSVAToColor();
            // Alpha is copied separately, so the result does not depend on what the conversion
            // puts there.
            c.a = r->a;
            // The text has to be in place before WriteInputField, which reads the colour from this
            // box even though SetType hides it on colour rows. The quiet setter keeps the box from
            // raising a change of its own.
            if (eng::InputField* f = m->inputField.Get()) f->SetTextWithoutNotify(ToHtmlRGBA(c));
            m->WriteInputField();
        });
}

void ElementMember::OnEnable() {
    MembersEditor* editor = MembersEditor::Live();
    // The picker belongs to the live editor, so it is fetched again each time the row is switched
    // on. With no live editor the button keeps the picker it had.
    if (Visual::UI::ColorButton* cb = colorButton.Get(); cb && editor) cb->colorPicker = editor->colorPicker;
}

void ElementMember::SetType(ElementVariableType variable, ScriptAccess* access, const std::string& fieldType) {
    variableType = variable;
    scriptAccess = eng::Handle<ScriptAccess>(access);
    type = fieldType;
    Start();  // wired before the first value is shown
    // All six controls are hidden before the right one is shown, so a row that changes type does
    // not keep its earlier control.
    Show(inputField.Get(), false);
    Show(slider.Get(), false);
    Show(dropdown.Get(), false);
    Show(toggle.Get(), false);
    Show(vectorManager.Get(), false);
    Show(colorButton.Get(), false);
    eng::InputField* f = inputField.Get();
    auto entry = [&](eng::InputContentType t) {
        Show(f, true);
        if (f) f->contentType = t;
    };
    switch (variable) {
        case ElementVariableType::text: entry(eng::InputContentType::Standard); break;
        case ElementVariableType::integer: entry(eng::InputContentType::IntegerNumber); break;
        case ElementVariableType::floatValue: entry(eng::InputContentType::DecimalNumber); break;
        case ElementVariableType::byteFormat: entry(eng::InputContentType::DigitsOnly); break;
        // Field() needs both scriptAccess, set above, and the label, so SetLabel must be called
        // before SetType on an enumeration row; otherwise the list stays empty. A position in
        // dropdownOptions equals a position in the dropdown, which SetEnum and WriteInputField
        // rely on.
        case ElementVariableType::dropdown: {
            Show(dropdown.Get(), true);
            dropdownOptions.clear();
            if (const eng::FieldInfo* fi = Field(); fi && fi->enumValues)
                for (auto& [n, v] : *fi->enumValues) dropdownOptions.push_back(n);
            if (eng::Dropdown* d = dropdown.Get()) {
                d->ClearOptions();
                d->AddOptions(dropdownOptions);
            }
            if (const eng::FieldInfo* fi = Field(); fi && Target()) originalValue = FieldText(*fi, *Target());
            ShowOriginal();
            break;
        }
        case ElementVariableType::colorField: Show(colorButton.Get(), true); break;
        case ElementVariableType::toggle: Show(toggle.Get(), true); break;
        case ElementVariableType::slider:
            Show(slider.Get(), true);
            Show(f, true);
            break;
        case ElementVariableType::vector2:
        case ElementVariableType::vector3:
        case ElementVariableType::vector4:
            Show(vectorManager.Get(), true);
            if (VectorManager* vm = vectorManager.Get()) vm->SetVectors(Dimension());
            break;
    }
}

void ElementMember::SetLabel(const std::string& name) {
    if (eng::Text* t = label.Get()) t->text = name;
}

void ElementMember::ShowOriginal() {
    if (eng::Text* t = resetText.Get()) t->text = originalValue;
}

// The text also becomes the new original, the value Reset returns to. A box that already shows it
// is left untouched.
void ElementMember::SetInputField(const std::string& text) {
    if (eng::InputField* f = inputField.Get(); f && f->text != text) f->SetTextWithoutNotify(text);
    originalValue = text;
    ShowOriginal();
}

void ElementMember::SetSlider(float minValue, float maxValue, const std::string& text) {
    if (eng::Slider* s = slider.Get()) {
        // The range is set before the value, so the value is placed within the new limits and not
        // the old ones. Whole steps stay off even for integer fields, because WriteInputField
        // truncates the position itself.
        s->minValue = minValue;
        s->maxValue = maxValue;
        s->wholeNumbers = false;
        if (auto d = ParseFloat(text)) s->SetValueWithoutNotify(static_cast<float>(*d));
    }
    if (eng::InputField* f = inputField.Get())
        f->contentType = type == "float" ? eng::InputContentType::DecimalNumber
                         : type == "byte" ? eng::InputContentType::DigitsOnly
                                          : eng::InputContentType::IntegerNumber;
    SetInputField(text);
}

void ElementMember::SetToggle(bool value) {
    if (eng::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(value);
    originalValue = value ? "True" : "False";
    ShowOriginal();
}

// A name missing from the options still becomes the original, but the dropdown keeps its
// selection. With options Low, Mid, High, the text Mid selects 1.
void ElementMember::SetEnum(const std::string& text) {
    originalValue = text;
    ShowOriginal();
    auto it = std::find(dropdownOptions.begin(), dropdownOptions.end(), text);
    if (eng::Dropdown* d = dropdown.Get(); d && it != dropdownOptions.end())
        d->SetValueWithoutNotify(static_cast<int>(it - dropdownOptions.begin()));
}

void ElementMember::SetVector(const eng::Vec4& v) {
    const int n = Dimension();
    // The boxes are rewritten just when the value differs, so what they show is not replaced by an
    // equal number. All four components are compared here, whatever the dimension.
    if (VectorManager* vm = vectorManager.Get(); vm && Dist2(vm->GetVector(), v, 4) >= 1e-10f) vm->SetValue(v, n);
    originalValue = VectorText(v, n);
    ShowOriginal();
}

void ElementMember::SetColor(const eng::Color& color) {
    if (Visual::UI::ColorButton* cb = colorButton.Get())
        if (eng::Image* img = cb->image.Get()) img->color = color;
    originalValue = ToHtmlRGBA(color);
    if (eng::InputField* f = inputField.Get()) f->SetTextWithoutNotify(originalValue);
    ShowOriginal();
}

// Edits from the row's controls come together here. Each case parses its control and returns early
// if the input is invalid or the field already holds the value, so callbacks do not run for an
// edit that changes nothing.
void ElementMember::WriteInputField() {
    const eng::FieldInfo* fi = Field();
    eng::Component* target = Target();
    if (!fi || !target) return;
    const nlohmann::json current = ReadField(*fi, *target);
    eng::InputField* f = inputField.Get();
    const std::string text = f ? f->text : std::string();
    nlohmann::json value;
    switch (variableType) {
        case ElementVariableType::text:
            if (current.is_string() && current.get<std::string>() == text) return;
            value = text;
            break;
        case ElementVariableType::integer:
        case ElementVariableType::byteFormat: {
            auto v = ParseInt(text);
            if (!v) return;
            // The listener clamps while typing, but a number that still arrives out of range is
            // dropped here: 300 leaves the field as it was.
            if (variableType == ElementVariableType::byteFormat && (*v < 0 || *v > 255)) return;
            if (current.is_number() && current.get<long long>() == *v) return;
            value = *v;
            break;
        }
        case ElementVariableType::floatValue: {
            auto v = ParseFloat(text);
            if (!v) return;
            // Both sides are compared as float. A 0.1 parsed at higher precision does not equal
            // the float 0.1, so without the cast an unchanged value would look edited.
            if (current.is_number() && current.get<float>() == static_cast<float>(*v)) return;
            value = static_cast<float>(*v);
            break;
        }
        case ElementVariableType::dropdown: {
            eng::Dropdown* d = dropdown.Get();
            if (!d || d->value < 0 || static_cast<size_t>(d->value) >= dropdownOptions.size()) return;
            // Written by name: an enumeration's values need not run 0, 1, 2 like the options.
            const std::string& name = dropdownOptions[static_cast<size_t>(d->value)];
            if (current.is_string() && current.get<std::string>() == name) return;
            value = name;
            break;
        }
        case ElementVariableType::colorField: {
            auto c = ParseHtmlColor(text);
            if (!c) return;
            const eng::Vec4 now = ToVec4(current);
            if (ColorDistance2(*c, {now[0], now[1], now[2], now[3]}) < 1e-10f) return;
            // Four numbers in braces make a JSON array in the order r, g, b, a, the same order in
            // which the current colour was read above.
            value = {c->r, c->g, c->b, c->a};
            break;
        }
        case ElementVariableType::toggle: {
            eng::Toggle* t = toggle.Get();
            if (!t || (current.is_boolean() && current.get<bool>() == t->isOn)) return;
            value = t->isOn;
            break;
        }
        case ElementVariableType::slider: {
            eng::Slider* s = slider.Get();
            if (!s) return;
            if (type == "float") {
                if (current.is_number() && current.get<float>() == s->Value()) return;
                value = s->Value();
            } else {
                // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. Dragging from 2.1 to 2.9
                // therefore writes nothing new once the field holds 2.
                const long long v = static_cast<long long>(std::trunc(s->Value()));
                if (current.is_number() && current.get<long long>() == v) return;
                value = v;
            }
            break;
        }
        case ElementVariableType::vector2:
        case ElementVariableType::vector3:
        case ElementVariableType::vector4: {
            VectorManager* vm = vectorManager.Get();
            const int n = Dimension();
            if (!vm) return;
            // One box that does not parse stops the whole write, so a half-typed vector never
            // reaches the field.
            for (int i = 0; i < n; ++i)
                if (!vm->BoxParses(i)) return;
            const eng::Vec4 v = vm->GetVector();
            if (Dist2(v, ToVec4(current), n) < 1e-10f) return;
            value = VecJson(v, n);
            break;
        }
    }
    if (!WriteField(*fi, *target, value)) return;  // a value the field cannot hold
    // Reached after a successful write. Without a live editor the trace is skipped, yet the
    // callbacks still run.
    if (MembersEditor* editor = MembersEditor::Live()) editor->TraceChange(*this);
    LaunchCallbacks();
}

// The editor is notified before the callbacks registered under this field's name are invoked.
void ElementMember::LaunchCallbacks() {
    Verify();
    if (ScriptAccess* access = scriptAccess.Get()) access->InvokeCallbacks(Label());
}

void ElementMember::Verify() {
    if (MembersEditor* editor = MembersEditor::Live()) editor->VerifyNotification();
}

// Updates the text alone; the listener in Start does the write afterwards. Byte fields are cut and
// then clamped, so 300.5 shows as 255 and -3.2 as 0, and clamping before the cast keeps the number
// within int.
void ElementMember::ChangeFromSlider() {
    eng::Slider* s = slider.Get();
    eng::InputField* f = inputField.Get();
    if (!s || !f) return;
    const float v = s->Value();
    if (type == "float") f->SetTextWithoutNotify(FloatText(v));
    else if (type == "byte") f->SetTextWithoutNotify(std::to_string(static_cast<int>(std::clamp(std::trunc(v), 0.0f, 255.0f))));
    else f->SetTextWithoutNotify(std::to_string(static_cast<long long>(std::trunc(v))));
    Verify();
}

void ElementMember::ChangeFromInputField() {
    eng::InputField* f = inputField.Get();
    eng::Slider* s = slider.Get();
    if (!f) return;
    auto v = ParseFloat(f->text);
    if (!v) return;
    // SetValue is the notifying setter, unlike the quiet one in SetSlider: moving the slider is
    // what triggers the write for a typed number. An equal value is skipped, as there is nothing
    // to write.
    if (s && s->Value() != static_cast<float>(*v)) s->SetValue(static_cast<float>(*v));
    Verify();
}

void ElementMember::ChangeFromVector(int index) {
    VectorManager* vm = vectorManager.Get();
    if (!vm || !vm->BoxParses(index)) return;
    Verify();
}

// Corrects the box during typing: 300 turns into 255 at once. The quiet setter keeps the
// correction from calling this listener again, and text that does not parse stays as typed.
void ElementMember::OnValueChangedByte() {
    eng::InputField* f = inputField.Get();
    if (!f) return;
    auto v = ParseInt(f->text);
    if (!v) return;
    const long long clamped = std::clamp<long long>(*v, 0, 255);
    const std::string text = std::to_string(clamped);
    if (text != f->text) f->SetTextWithoutNotify(text);
}

// Writes from the given text and not from the controls. It neither compares with the current value
// nor reports or runs callbacks; the result tells the caller whether the field took the value.
// Byte limits are not tested here but left to WriteField.
bool ElementMember::SetFieldFromText(const std::string& text) {
    const eng::FieldInfo* fi = Field();
    eng::Component* target = Target();
    if (!fi || !target) return false;
    nlohmann::json value;
    switch (variableType) {
        case ElementVariableType::text: value = text; break;
        case ElementVariableType::integer:
        case ElementVariableType::byteFormat: {
            auto v = ParseInt(text);
            if (!v) return false;
            value = *v;
            break;
        }
        case ElementVariableType::floatValue: {
            auto v = ParseFloat(text);
            if (!v) return false;
            value = static_cast<float>(*v);
            break;
        }
        case ElementVariableType::slider: {
            auto v = ParseFloat(text);
            if (!v) return false;
            if (type == "float") value = static_cast<float>(*v);
            else value = static_cast<long long>(std::trunc(*v));
            break;
        }
        case ElementVariableType::dropdown: value = text; break;
        case ElementVariableType::colorField: {
            auto c = ParseHtmlColor(text);
            if (!c) return false;
            value = {c->r, c->g, c->b, c->a};
            break;
        }
        case ElementVariableType::toggle:
            // Just the two spellings SetToggle stores are accepted; other text is refused instead
            // of being read as false.
            if (text != "True" && text != "False") return false;
            value = text == "True";
            break;
        case ElementVariableType::vector2:
        case ElementVariableType::vector3:
        case ElementVariableType::vector4: {
            auto v = VectorManager::GetVectorFromString(text, Dimension());
            if (!v) return false;
            value = VecJson(*v, Dimension());
            break;
        }
    }
    return WriteField(*fi, *target, value);
}

// The field is written first, and the control follows just if that worked, so the two do not drift
// apart. A reset is traced like an edit, but LaunchCallbacks is not called from here.
void ElementMember::Reset() {
    if (SetFieldFromText(originalValue)) {
        // The setters below overwrite originalValue, so they are handed a copy.
        const std::string original = originalValue;
        switch (variableType) {
            case ElementVariableType::dropdown: SetEnum(original); break;
            case ElementVariableType::toggle: SetToggle(original == "True"); break;
            case ElementVariableType::slider: {
                eng::Slider* s = slider.Get();
                // SetSlider wants a range as well, so the slider's present limits are passed back
                // to keep them as they are.
                SetSlider(s ? s->minValue : 0, s ? s->maxValue : 1, original);
                break;
            }
            case ElementVariableType::vector2:
            case ElementVariableType::vector3:
            case ElementVariableType::vector4:
                if (auto v = VectorManager::GetVectorFromString(original, Dimension())) SetVector(*v);
                break;
            case ElementVariableType::colorField:
                if (auto c = ParseHtmlColor(original)) SetColor(*c);
                break;
            // Covers text, integer, float and byte rows, which show their value in the input box
            // alone.
            default: SetInputField(original); break;
        }
        if (MembersEditor* editor = MembersEditor::Live()) editor->TraceChange(*this);
    }
    Verify();
}

// Compares text, so both sides must be formatted alike: 1 and 1.0 would count as a modification
// although the numbers are equal.
bool ElementMember::isModified() const { return GetActualValue() != originalValue; }

std::string ElementMember::GetActualValue() const {
    const eng::FieldInfo* fi = Field();
    eng::Component* target = Target();
    // With the field or its component gone, the original is returned, so isModified then reports
    // false.
    return fi && target ? FieldText(*fi, *target) : originalValue;
}

}  // namespace Tarvex::Analysis
