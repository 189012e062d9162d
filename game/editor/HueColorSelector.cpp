/*
 * Turns a pointer position into a hue by reading a picture's pixels, and a hue back into a handle
 * angle. SetUpHueSelector measures the picture and loads its pixels, which the later lookups
 * depend on. A click or drag then samples a colour, keeps only its hue and hands a new record to
 * the picker through NewColor. Wheel supplies the handle movement that the base class leaves
 * empty.
 */
#include "game/editor/HueColorSelector.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tarvex::Visual::UI {

void ColorSelector::NewColor(const HSVARef& record) {
    hsva = record;
    if (ColorPicker* p = colorPicker.Get()) p->ChangeColor(record);
}

eng::Vec2 HueColorSelector::PivotOnScreen(eng::GameObject* go) {
    const eng::UiFrame f = eng::UiFrameOf(go);
    return f.toScreen.Apply({0, 0});
}

void HueColorSelector::SetUpHueSelector() {
    position = PivotOnScreen(gameObject);
    if (eng::RectTransform* rt = rectTransform.Get()) {
        rectPosition = PivotOnScreen(rt->gameObject);
        rectSize = rt->ScreenRect().size;
    }
    if (eng::Image* img = image.Get(); img && !img->sprite.empty()) {
        std::string error;
        const std::string path = gameObject->GetWorld().GetEngine().assets.FullPath(img->sprite);
        if (!eng::SpritePixels::Load(path, texture, &error)) eng::Log::Error("HueColorSelector: " + error);
    }
}

eng::Color HueColorSelector::GetColorAtPos(eng::Vec2 p) const {
    // Without pixels or a measured size the answer is fully transparent, which also avoids
    // dividing by zero.
    if (texture.Empty() || rectSize.x <= 0 || rectSize.y <= 0) return {0, 0, 0, 0};
    // Scales screen pixels to picture pixels: offset 50 in a rectangle 200 wide over a picture 400
    // wide reads column 100. Rounding down sends -0.5 to -1 rather than to column 0.
    const int x = static_cast<int>(std::floor(p.x * static_cast<float>(texture.width) / rectSize.x));
    const int y = static_cast<int>(std::floor(p.y * static_cast<float>(texture.height) / rectSize.y));
    return texture.At(x, y);
}

eng::Color HueColorSelector::NormalizeColor(const eng::Color& c) const {
    const auto [h, s, v, a] = HSVA::ColorToHSVA(c);
    (void)s, (void)v, (void)a;
    // Saturation and value come from the current record, so picking a hue leaves both as they
    // were.
    return HSVA(h, hsva->s, hsva->v, 1).HSVAToColor();
}

void HueColorSelector::ChangeFromHandler(eng::Vec2 pointer) {
    // The handle moves before the lookup because the colour is read at the handle's pivot, not at
    // the pointer.
    ChangeHandlePosition(pointer);
    if (eng::GameObject* h = handler.Get()) {
        const eng::Color c = GetColorAtPos(PivotOnScreen(h) - GetTextureOrigin());
        NewColor(MakeHSVA(HSVA(NormalizeColor(c))));
    }
    // Placed once more so that the handle ends at the pointer, even if announcing the colour
    // turned it to the sampled hue.
    ChangeHandlePosition(pointer);
}

void HueColorSelector::OnClickChange(eng::Vec2 pointer) {
    const eng::Color c = GetColorAtPos(pointer - GetTextureOrigin());
    // Pixels that are not fully opaque don't count as a pick; the transparent answer of a failed
    // lookup ends here too.
    if (c.a < 1) return;
    NewColor(MakeHSVA(HSVA(NormalizeColor(c))));
    ChangeHandlePosition(pointer);
}

void Wheel::UpdateHSVA(const HSVARef& record) {
    if (!record) return;
    hsva = record;
    ChangeHandlePosition(record->h * 360.0f);
}

void Wheel::ChangeHandlePosition(eng::Vec2 pointer) {
    // The angle runs from -180 to 180: a pointer straight above the centre gives 90, one straight
    // below gives -90.
    const float angle = std::atan2(pointer.y - rectPosition.y, pointer.x - rectPosition.x) * eng::kRad2Deg;
    ChangeHandlePosition(angle);
}

void Wheel::ChangeHandlePosition(float angle) {
    eng::GameObject* r = rotator.Get();
    if (!r) return;
    eng::Vec3 e = r->transform.GetLocalEulerAngles();
    e.z = angle;
    r->transform.SetLocalEulerAngles(e);
}

float Wheel::HandleAngle() const {
    eng::GameObject* r = rotator.Get();
    return r ? r->transform.GetLocalEulerAngles().z : 0.0f;
}

}  // namespace Tarvex::Visual::UI
