// Picking a hue from a picture: the colour under the pointer (or under the handle, while
// dragging) is read from the picture's pixels, given the current saturation and value, and
// becomes the picker's colour. Wheel is the round form: its picture shows hue h at 360·h
// degrees counter-clockwise from the rightward axis around the rectangle's position, and its
// handle turns to the current hue. Geometry (screen pixels) is taken once, before the first frame.
#pragma once
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpritePixels.h"
#include "game/editor/ColorWitness.h"

namespace Tarvex::Visual::UI {

class ColorSelector : public ColorWitness {
    ENG_COMPONENT(ColorSelector, ColorWitness)
public:
    // Stores the record and makes it the picker's colour.
    void NewColor(const HSVARef& record);
};

class HueColorSelector : public ColorSelector, public eng::PointerHandler {
    ENG_COMPONENT(HueColorSelector, ColorSelector)
public:
    eng::Handle<eng::RectTransform> rectTransform;
    eng::Handle<eng::Image> image;
    eng::Handle<eng::GameObject> handler;
    eng::Vec2 rectPosition{0, 0}, position{0, 0}, rectSize{0, 0};
    eng::SpritePixels texture;

    unsigned HandledPointerEvents() const override { return eng::kPointerDrag | eng::kPointerClick | eng::kPointerDown | eng::kPointerUp; }
    void Start() override { SetUpHueSelector(); }
    void OnDrag(const eng::PointerEventData& e) override { ChangeFromHandler(e.position); }
    void OnPointerClick(const eng::PointerEventData& e) override { OnClickChange(e.position); }

    void SetUpHueSelector();
    void ChangeFromHandler(eng::Vec2 pointer);
    void OnClickChange(eng::Vec2 pointer);
    eng::Color NormalizeColor(const eng::Color& c) const;
    eng::Color GetColorAtPos(eng::Vec2 offset) const;
    eng::Vec2 GetTextureOrigin() const { return position - rectSize * 0.5f; }
    static eng::Vec2 GetPixelOnTextureFromWorldPos(eng::Vec2 point, eng::Vec2 origin) { return point - origin; }
    eng::Color GetPixelColor(eng::Vec2 point) const { return GetColorAtPos(point - GetTextureOrigin()); }
    virtual void ChangeHandlePosition(eng::Vec2 /*pointer*/) {}
    virtual void ChangeHandlePosition(float /*angle*/) {}

    // The screen point of an object's pivot (its "world position" on a screen-space canvas).
    static eng::Vec2 PivotOnScreen(eng::GameObject* go);

    static void Reflect(eng::TypeBuilder<HueColorSelector>& t) {
        t.Field("rectTransform", &HueColorSelector::rectTransform)
            .Field("image", &HueColorSelector::image)
            .Field("handler", &HueColorSelector::handler);
    }
};

class Wheel : public HueColorSelector {
    ENG_COMPONENT(Wheel, HueColorSelector)
public:
    eng::Handle<eng::GameObject> rotator;

    void UpdateHSVA(const HSVARef& record) override;
    using HueColorSelector::ChangeHandlePosition;
    void ChangeHandlePosition(eng::Vec2 pointer) override;
    void ChangeHandlePosition(float angle) override;
    float HandleAngle() const;  // the rotator's z angle, degrees

    static void Reflect(eng::TypeBuilder<Wheel>& t) { t.Field("rotator", &Wheel::rotator); }
};

}  // namespace Tarvex::Visual::UI
