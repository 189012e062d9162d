// One of the picker's four sliders (hue, saturation, value, alpha) with its number box. The
// slider runs 0 to 1; the box shows the component times its scale (360 for hue, 100 for the
// others) as a whole number. The track is a gradient: value from black, saturation from white,
// to the opaque colour of the current hue.
#pragma once
#include <string>

#include "engine/ui/GradientImage.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/editor/ColorWitness.h"

namespace Tarvex::Visual::UI {

enum class SliderType { H = 0, S = 1, V = 2, A = 3 };

class ColorSlider : public ColorWitness {
    ENG_COMPONENT(ColorSlider, ColorWitness)
public:
    eng::Handle<eng::Slider> slider;
    eng::Handle<eng::InputField> inputField;
    eng::Handle<eng::GradientImage> image;
    SliderType type = SliderType::H;

    float Scale() const { return type == SliderType::H ? 360.0f : 100.0f; }
    static float Component(const HSVA& c, SliderType t);
    static void SetComponent(HSVA& c, SliderType t, float value);

    void Start() override;
    void UpdateHSVA(const HSVARef& record) override;
    void ChangeSliderValue();
    void ChangeInputFieldValue();
    void UpdateSliderValue();
    void UpdateInputFieldValue();

    static void Reflect(eng::TypeBuilder<ColorSlider>& t) {
        t.Field("slider", &ColorSlider::slider)
            .Field("inputField", &ColorSlider::inputField)
            .Field("image", &ColorSlider::image)
            .Field("sliderType", &ColorSlider::type);  // "type" names the component in scene files
    }
};

}  // namespace Tarvex::Visual::UI

ENG_ENUM(Tarvex::Visual::UI::SliderType, {{"H", 0}, {"S", 1}, {"V", 2}, {"A", 3}})
