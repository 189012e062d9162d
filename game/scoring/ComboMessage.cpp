/*
 * Writes a combo message's text on waking and starts its animation and sound, then turns its
 * colours a little each frame while the rainbow is on. A miss switches off both text updates and
 * rainbow before its clip starts, so neither changes the message afterwards.
 */
#include "game/scoring/ComboMessage.h"

#include <algorithm>
#include <cmath>

#include "game/publisher/Localization.h"
#include "game/scoring/CueSound.h"

namespace {

// Upper case for ASCII letters; other characters (Japanese, Chinese) have no case to change.
void ToUpperAscii(std::string& s) {
    // Bytes of multi-byte UTF-8 characters lie outside a to z, so they pass through intact.
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
}

// Hue comes out in turns from 0 up to 1: blue gives 4 / 6 = 0.667, and (1, 0, 0.5) gives -0.5 / 6,
// wrapped to 0.917. Greys get hue 0 and saturation 0, so turning them leaves them grey.
void ToHSV(const eng::Color& c, float& h, float& s, float& v) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    if (d <= 0) {
        h = 0;
        return;
    }
    if (mx == c.r) h = (c.g - c.b) / d;
    else if (mx == c.g) h = 2 + (c.b - c.r) / d;
    else h = 4 + (c.r - c.g) / d;
    h /= 6;
    if (h < 0) h += 1;
}

}  // namespace

eng::Color ComboMessage::ShiftHue(const eng::Color& c, float turns) {
    float h, s, v;
    ToHSV(c, h, s, v);
    h = std::fmod(h + turns, 1.0f);
    // fmod keeps the sign of its input: 0.1 turned by -0.3 gives -0.2, wrapped to 0.8.
    if (h < 0) h += 1;
    return eng::Color::FromHSV(h, s, v, 1);
}

void ComboMessage::Awake() {
    UpdateRewardTextString();
    if (eng::Animation* a = myAnimation.Get()) a->Play();
    CueSound::Play(comboSound, 1, false, soundPitch);
}

void ComboMessage::Update() {
    if (applyRainbowColor) ApplyRainbowColor();
}

void ComboMessage::UpdateRewardTextString() {
    if (!updateRewardTextString) return;
    eng::Text* t = messageText.Get();
    if (!t) return;
    std::string s = Localization::GetTranslation(messageLocalizationKey);
    s += "\n+";
    s += std::to_string(score);
    if (useAllCaps) ToUpperAscii(s);
    t->text = std::move(s);
}

void ComboMessage::ApplyRainbowColor() {
    eng::Text* t = messageText.Get();
    if (!t) return;
    const float d = static_cast<float>(gameObject->GetWorld().GetEngine().time.deltaTime) * changeColorSpeed;
    // Each shift starts from the text's current colour, so the turns add up over the frames.
    t->color = ShiftHue(t->color, d);
    if (changeFaceColor) t->faceColor = ShiftHue(t->faceColor, d);
    if (changeOutlineColor) t->outlineColor = ShiftHue(t->outlineColor, d);
    if (changeGlowColor) t->glowColor = ShiftHue(t->glowColor, d);
}

void ComboMessage::OnMiss() {
    missed = true;
    updateRewardTextString = false;
    applyRainbowColor = false;
    if (eng::Animation* a = myAnimation.Get()) a->Play("Miss");
}

void ComboMessage::DestroyMe() { gameObject->GetWorld().GetEngine().world.Destroy(gameObject); }
