// The older options window: close hides it, privacy opens the privacy-policy page in the
// system's browser (through the engine, so headless runs trace it); the vibration button has
// no effect.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class OptionsWindow : public eng::Component {
    ENG_COMPONENT(OptionsWindow, eng::Component)
public:
    eng::Handle<eng::Button> disableVibrationButton, privacyPolicyButton, closeButton;
    eng::Handle<eng::Text> vibrationText;
    std::string privacyPolicyUrl = "https://somersault.example/privacy";

    void Awake() override;
    void Close();
    void OpenPrivacyPolicy();

    static void Reflect(eng::TypeBuilder<OptionsWindow>& t) {
        t.Field("disableVibrationButton", &OptionsWindow::disableVibrationButton)
            .Field("privacyPolicyButton", &OptionsWindow::privacyPolicyButton)
            .Field("closeButton", &OptionsWindow::closeButton)
            .Field("vibrationText", &OptionsWindow::vibrationText)
            .Field("privacyPolicyUrl", &OptionsWindow::privacyPolicyUrl)
            .Method("Close", &OptionsWindow::Close)
            .Method("OpenPrivacyPolicy", &OptionsWindow::OpenPrivacyPolicy);
    }
};
