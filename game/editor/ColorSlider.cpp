/*
 * Ties one component of the picker's colour to a slider and a number box. A user's edit is put
 * into a copy of the colour and handed to the picker, whose announcement comes back through
 * UpdateHSVA and updates both controls. Those updates are written without notification, so they do
 * not start another edit.
 */
#include "game/editor/ColorSlider.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tarvex::Visual::UI {

float ColorSlider::Component(const HSVA& c, SliderType t) {
    switch (t) {
        case SliderType::H: return c.h;
        case SliderType::S: return c.s;
        case SliderType::V: return c.v;
        // Alpha, and any value outside the enum, ends up here; SetComponent falls back the same
        // way, so the two stay in step.
        default: return c.a;
    }
}

void ColorSlider::SetComponent(HSVA& c, SliderType t, float value) {
    switch (t) {
        case SliderType::H: c.h = value; break;
        case SliderType::S: c.s = value; break;
        case SliderType::V: c.v = value; break;
        default: c.a = value; break;
    }
}

void ColorSlider::Start() {
    if (eng::GradientImage* g = image.Get()) {
        // Only the left end is fixed here; UpdateHSVA keeps it and recolours the right end as the
        // hue changes.
        if (type == SliderType::V) g->SetColors({0, 0, 0, 1}, g->rightColor);
        if (type == SliderType::S) g->SetColors({1, 1, 1, 1}, g->rightColor);
    }
    eng::Handle<ColorSlider> self(this);
    if (eng::Slider* s = slider.Get()) s->onValueChanged.AddListener([self](float) {
            if (ColorSlider* c = self.Get()) c->ChangeSliderValue();
        });
    if (eng::InputField* f = inputField.Get()) f->onEndEdit.AddListener([self](const std::string&) {
            if (ColorSlider* c = self.Get()) c->ChangeInputFieldValue();
        });
}

void ColorSlider::UpdateHSVA(const HSVARef& record) {
    if (!record) return;
    hsva = record;
    UpdateSliderValue();
    UpdateInputFieldValue();
    // The hue track does not depend on the colour, so its gradient stays as it is.
    if (type != SliderType::H)
        if (eng::GradientImage* g = image.Get()) g->SetColors(g->leftColor, HSVA(hsva->h, 1, 1, 1).HSVAToColor());
}

void ColorSlider::UpdateSliderValue() {
    eng::Slider* s = slider.Get();
    const float want = Component(*hsva, type);
    if (s && s->Value() != want) s->SetValueWithoutNotify(want);
}

void ColorSlider::UpdateInputFieldValue() {
    eng::InputField* f = inputField.Get();
    if (!f) return;
    const float shown = Component(*hsva, type) * Scale();
    // A saturation of 0.756 shows as 75, not 76. Negative and NaN values fail the comparison and
    // show 0.
    const long whole = shown > 0 ? static_cast<long>(shown) : 0;  // truncated, never negative
    f->SetTextWithoutNotify(std::to_string(whole));
}

void ColorSlider::ChangeSliderValue() {
    eng::Slider* s = slider.Get();
    ColorPicker* picker = colorPicker.Get();
    if (!s || !picker) return;
    // Edits a copy and publishes it as a new record, leaving the one received from the picker
    // untouched.
    HSVA copy = *hsva;
    if (s->Value() == Component(copy, type)) return;
    SetComponent(copy, type, s->Value());
    picker->ChangeColor(MakeHSVA(copy));
}

void ColorSlider::ChangeInputFieldValue() {
    eng::InputField* f = inputField.Get();
    ColorPicker* picker = colorPicker.Get();
    if (!f || !picker) return;
    double number = 0;
    const std::string& text = f->text;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be one finite number: empty text, "12a" and "inf" are refused. The
    // colour and the text in the box then stay as they were.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
        // Standard output carries traces and dumps: the complaint goes to the log instead.
        eng::Log::Warning("ColorSlider: \"" + text + "\" is not a number");
        return;
    }
    const double top = Scale();
    double clamped = number < 0 ? 0 : (number > top ? top : number);
    // Rewrites the box only when the number was out of range: 400 in the hue box becomes 360 and
    // gives 1.0, while -5 becomes 0.
    if (clamped != number) f->SetTextWithoutNotify(std::to_string(static_cast<long>(clamped)));
    HSVA copy = *hsva;
    const float value = static_cast<float>(clamped / top);
    // Typing the value already held announces nothing.
    if (value == Component(copy, type)) return;
    SetComponent(copy, type, value);
    picker->ChangeColor(MakeHSVA(copy));
}

}  // namespace Tarvex::Visual::UI
