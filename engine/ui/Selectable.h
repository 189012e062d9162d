// Base of the controls a player operates (buttons, toggles, sliders, input fields,
// drop-downs). A control reacts only while it is interactable: its own flag is set, it is
// active and enabled, and no canvas group above it is non-interactable. A control that does
// not react still takes the touch, so a disabled button swallows its clicks.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Selectable : public Component, public PointerHandler {
    ENG_COMPONENT(Selectable, Component)
public:
    bool interactable = true;

    bool IsInteractable() const;
    unsigned HandledPointerEvents() const override {
        return kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit;
    }

    static void Reflect(TypeBuilder<Selectable>& t) { t.Field("interactable", &Selectable::interactable); }
};

// Calls its click listeners when clicked (pressed and released over it) while interactable.
class Button : public Selectable {
    ENG_COMPONENT(Button, Selectable)
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
    void Press();  // a click from code; ignored while not interactable

    static void Reflect(TypeBuilder<Button>& t) { t.Method("Press", &Button::Press); }
};

// An on/off switch flipped by clicks; graphic (a check mark) is shown while on.
class Toggle : public Selectable {
    ENG_COMPONENT(Toggle, Selectable)
public:
    bool isOn = false;
    Handle<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    void SetIsOn(bool on);  // notifies listeners when it changes
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEventData& e) override;
    void Start() override { RefreshGraphic(); }
    void LateUpdate() override { RefreshGraphic(); }

    static void Reflect(TypeBuilder<Toggle>& t) { t.Field("isOn", &Toggle::isOn).Field("graphic", &Toggle::graphic); }

private:
    void RefreshGraphic();
};

// A value between minValue and maxValue set by pressing or dragging along the slider's width
// (left is minValue). fillRect stretches to the value, handleRect sits at it.
class Slider : public Selectable {
    ENG_COMPONENT(Slider, Selectable)
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float v);  // clamped (and rounded for wholeNumbers); notifies when it changes
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kPointerDrag; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Start() override { SetValueWithoutNotify(value); }
    void LateUpdate() override { SetValueWithoutNotify(value); }

    static void Reflect(TypeBuilder<Slider>& t) {
        t.Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("value", &Slider::value)
            .Field("wholeNumbers", &Slider::wholeNumbers)
            .Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect);
    }

private:
    float Constrain(float v) const;
    void SetFromPointer(Vec2 screen);
    void RefreshVisuals();
};

}  // namespace eng
