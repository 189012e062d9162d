// The on-screen message of a combo step ("NICE +100"): its words come from the localisation
// table by key, followed by the score it adds. It appears with its default animation and
// sound, may cycle its colours like a rainbow, and plays its "Miss" clip when the combo breaks.
// ComboMessageEditorUpdater rebuilds the text every frame so an edited key or score shows at
// once.
#pragma once
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

class ComboMessage : public eng::Component {
    ENG_COMPONENT(ComboMessage, eng::Component)
public:
    std::string messageLocalizationKey;
    int score = 0;
    bool useAllCaps = false;
    bool applyRainbowColor = false;
    float changeColorSpeed = 1;  // hue turns per second
    bool changeFaceColor = false, changeOutlineColor = false, changeGlowColor = false;
    bool updateRewardTextString = true;
    std::string comboSound;  // sound asset path
    float soundPitch = 1;
    float coinsMultiplier = 1;
    eng::Handle<eng::Text> messageText;
    eng::Handle<eng::Animation> myAnimation;
    bool missed = false;  // OnMiss has run: a broken combo plays its miss once

    void UpdateRewardTextString();
    void ApplyRainbowColor();
    void OnMiss();
    void DestroyMe();

    // The colour with its hue turned by `turns` of a full circle, fully opaque.
    static eng::Color ShiftHue(const eng::Color& c, float turns);

    void Awake() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<ComboMessage>& t) {
        t.Field("messageLocalizationKey", &ComboMessage::messageLocalizationKey)
            .Field("score", &ComboMessage::score)
            .Field("useAllCaps", &ComboMessage::useAllCaps)
            .Field("applyRainbowColor", &ComboMessage::applyRainbowColor)
            .Field("changeColorSpeed", &ComboMessage::changeColorSpeed)
            .Field("changeFaceColor", &ComboMessage::changeFaceColor)
            .Field("changeOutlineColor", &ComboMessage::changeOutlineColor)
            .Field("changeGlowColor", &ComboMessage::changeGlowColor)
            .Field("updateRewardTextString", &ComboMessage::updateRewardTextString)
            .Field("comboSound", &ComboMessage::comboSound)
            .Field("soundPitch", &ComboMessage::soundPitch)
            .Field("coinsMultiplier", &ComboMessage::coinsMultiplier)
            .Field("messageText", &ComboMessage::messageText)
            .Field("myAnimation", &ComboMessage::myAnimation)
            .Method("UpdateRewardTextString", &ComboMessage::UpdateRewardTextString)
            .Method("OnMiss", &ComboMessage::OnMiss)
            .Method("DestroyMe", &ComboMessage::DestroyMe);
    }
};

class ComboMessageEditorUpdater : public eng::Component {
    ENG_COMPONENT(ComboMessageEditorUpdater, eng::Component)
public:
    eng::Handle<ComboMessage> comboMessage;

    void Update() override {
        if (ComboMessage* m = comboMessage.Get()) m->UpdateRewardTextString();
    }

    static void Reflect(eng::TypeBuilder<ComboMessageEditorUpdater>& t) {
        t.Field("comboMessage", &ComboMessageEditorUpdater::comboMessage);
    }
};
