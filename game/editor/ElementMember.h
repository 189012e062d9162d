// The rows of the member editor's list. ElementTitle is a foldable header over the rows of one
// component; ElementMember is one exposed field with the widget its type calls for. A row
// keeps the value its field had when the list was built (shown on its reset button); it is
// modified while the field's current value reads differently. Changing the widget writes the
// live field at once, through the field's reflection description, and calls its operations.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/editor/ColorWitness.h"
#include "game/editor/ScriptAccess.h"
#include "game/editor/VectorManager.h"

namespace Tarvex::Analysis {

enum class ElementVariableType {
    text = 0, integer = 1, floatValue = 2, dropdown = 3, colorField = 4, toggle = 5,
    slider = 6, vector2 = 7, vector3 = 8, vector4 = 9, byteFormat = 10,
};

// A row's background, alternating between two greys.
class Background : public eng::Component {
    ENG_COMPONENT(Background, eng::Component)
public:
    eng::Handle<eng::Image> background;
    eng::Color color01{0.16f, 0.16f, 0.16f, 1};
    eng::Color color02{0.2f, 0.2f, 0.2f, 1};
    void Paint(bool second) {
        if (eng::Image* i = background.Get()) i->color = second ? color02 : color01;
    }
    static void Reflect(eng::TypeBuilder<Background>& t) { t.Field("background", &Background::background); }
};

class Element : public eng::Component {
    ENG_COMPONENT(Element, eng::Component)
};

class ElementText : public Element {
    ENG_COMPONENT(ElementText, Element)
public:
    eng::Handle<eng::Text> text;
    void SetText(const std::string& value) {
        if (eng::Text* t = text.Get()) t->text = value;
    }
    static void Reflect(eng::TypeBuilder<ElementText>& t) { t.Field("text", &ElementText::text); }
};

class ElementTitle : public ElementText {
    ENG_COMPONENT(ElementTitle, ElementText)
public:
    std::string fold = "▸", unfold = "▾";  // the marks shown closed and open
    eng::Handle<eng::Text> buttonImage;
    eng::Handle<eng::Button> button;
    bool isOpen = false;
    std::vector<eng::Handle<eng::GameObject>> childElements;

    void Start() override;
    void Interact();
    void PopulateChildElement(eng::GameObject* row);

    static void Reflect(eng::TypeBuilder<ElementTitle>& t) {
        t.Field("buttonImage", &ElementTitle::buttonImage).Field("button", &ElementTitle::button).Method("Interact", &ElementTitle::Interact);
    }
};

class ElementMember : public Element {
    ENG_COMPONENT(ElementMember, Element)
public:
    eng::Handle<ScriptAccess> scriptAccess;
    ElementVariableType variableType = ElementVariableType::text;
    std::string type;  // the field's type name
    eng::Handle<eng::Text> label;
    eng::Handle<eng::InputField> inputField;
    eng::Handle<eng::Toggle> toggle;
    eng::Handle<eng::Dropdown> dropdown;
    eng::Handle<eng::Slider> slider;
    eng::Handle<eng::Button> resetButton;
    eng::Handle<eng::Text> resetText;
    eng::Handle<VectorManager> vectorManager;
    eng::Handle<Visual::UI::ColorButton> colorButton;
    std::vector<std::string> dropdownOptions;
    std::string originalValue;

    void Start() override;
    void OnEnable() override;

    void SetType(ElementVariableType variable, ScriptAccess* access, const std::string& fieldType);
    void SetLabel(const std::string& name);
    void SetInputField(const std::string& text);
    void SetSlider(float minValue, float maxValue, const std::string& text);
    void SetToggle(bool value);
    void SetColor(const eng::Color& color);
    void SetEnum(const std::string& text);
    void SetVector(const eng::Vec4& v);
    void WriteInputField();
    void LaunchCallbacks();
    void ChangeFromSlider();
    void ChangeFromInputField();
    void ChangeFromVector(int index);
    void OnValueChangedByte();
    void Reset();
    bool isModified() const;
    std::string GetActualValue() const;
    std::string Label() const;

    static void Reflect(eng::TypeBuilder<ElementMember>& t) {
        t.Field("label", &ElementMember::label)
            .Field("inputField", &ElementMember::inputField)
            .Field("toggle", &ElementMember::toggle)
            .Field("dropdown", &ElementMember::dropdown)
            .Field("slider", &ElementMember::slider)
            .Field("resetButton", &ElementMember::resetButton)
            .Field("resetText", &ElementMember::resetText)
            .Field("vectorManager", &ElementMember::vectorManager)
            .Field("colorButton", &ElementMember::colorButton)
            .Method("Reset", &ElementMember::Reset);
    }

private:
    const eng::FieldInfo* Field() const;
    eng::Component* Target() const;
    int Dimension() const;
    void ShowOriginal();
    void Verify();
    bool SetFieldFromText(const std::string& text);  // the original's text form, per type
    bool wired = false;
};

}  // namespace Tarvex::Analysis

ENG_ENUM(Tarvex::Analysis::ElementVariableType,
         {{"text", 0}, {"integer", 1}, {"floatValue", 2}, {"dropdown", 3}, {"colorField", 4}, {"toggle", 5},
          {"slider", 6}, {"vector2", 7}, {"vector3", 8}, {"vector4", 9}, {"byteFormat", 10}})
