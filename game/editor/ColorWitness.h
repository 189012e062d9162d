// Widgets that follow a colour picker. While enabled a witness is told every colour the picker
// announces (UpdateHSVA); it starts with opaque red. ColorDisplayer paints its image with the
// colour; LastColor keeps the first colour it is told and gives it back on a click;
// ColorButton (a colour row of the member editor) ignores live changes and takes only the
// colour that ends the edit it opened, once.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/editor/ColorPicker.h"

namespace Tarvex::Visual::UI {

class ColorWitness : public eng::Component {
    ENG_COMPONENT(ColorWitness, eng::Component)
public:
    eng::Handle<ColorPicker> colorPicker;
    HSVARef hsva = MakeHSVA(HSVA(0, 1, 1, 1));

    void OnEnable() override;
    void OnDisable() override;
    virtual void UpdateHSVA(const HSVARef& record) { hsva = record; }

    static void Reflect(eng::TypeBuilder<ColorWitness>& t) { t.Field("colorPicker", &ColorWitness::colorPicker); }

protected:
    void Unsubscribe();
    int token = 0;
    eng::Handle<ColorPicker> subscribedTo;
};

class ColorDisplayer : public ColorWitness {
    ENG_COMPONENT(ColorDisplayer, ColorWitness)
public:
    eng::Handle<eng::Image> image;
    void UpdateHSVA(const HSVARef& record) override;
    static void Reflect(eng::TypeBuilder<ColorDisplayer>& t) { t.Field("image", &ColorDisplayer::image); }
};

class LastColor : public ColorWitness {
    ENG_COMPONENT(LastColor, ColorWitness)
public:
    eng::Handle<eng::Image> image;
    eng::Handle<eng::Button> button;  // its click gives the kept colour back
    bool alreadySetup = false;

    void UpdateHSVA(const HSVARef& record) override;
    void OnClick();
    void Start() override;

    static void Reflect(eng::TypeBuilder<LastColor>& t) {
        t.Field("image", &LastColor::image).Field("button", &LastColor::button).Method("OnClick", &LastColor::OnClick);
    }

private:
    HSVARef kept;
};

class ColorButton : public ColorDisplayer {
    ENG_COMPONENT(ColorButton, ColorDisplayer)
public:
    eng::Handle<eng::Button> button;
    // The colour the edit ended on, after the button has painted itself (the row writes it).
    eng::Event<const HSVARef&> onColorChosen;

    void OnEnable() override {}
    void OnDisable() override {}
    void Start() override;
    void OnDestroy() override { StopListening(); }
    void OnClick();
    void UpdateHSVA(const HSVARef& record) override;

    static void Reflect(eng::TypeBuilder<ColorButton>& t) {
        t.Field("button", &ColorButton::button).Method("OnClick", &ColorButton::OnClick);
    }

private:
    void StopListening();
    int endToken = 0;
    eng::Handle<ColorPicker> listeningTo;
};

}  // namespace Tarvex::Visual::UI
