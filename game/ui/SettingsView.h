// The settings panel of the level HUD: sound and vibration switches with their on/off icons,
// the privacy settings and a replay of the tutorial. It is always in the scene and only fades in
// and out through its canvas group; while it shows, the player's controls are off. Both switches
// are saved ("soundMuted", "hapticsMuted") and every change is traced as a `setting` event.
// MenuView is the HUD's gear button that opens it.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

class SettingsView : public eng::Component {
    ENG_COMPONENT(SettingsView, eng::Component)
public:
    static constexpr const char* kSoundKey = "soundMuted";
    static constexpr const char* kHapticsKey = "hapticsMuted";

    eng::Handle<eng::GameObject> SoundButton, VibrateButton, tutorialButton;
    eng::Handle<eng::Image> soundIcon, vibrateIcon;
    std::string soundOn, soundOff, vibrateOn, vibrateOff;
    int hapticsMutedDefault = 0;  // set from the platform at creation
    // Buttons whose clicks this panel takes (listeners are wired in code).
    eng::Handle<eng::Button> backButton, privacyButton;

    void Show();
    void BackClicked();
    void SoundClicked();
    void HapticsClicked();
    void PrivacyClicked();
    void TutorialButtonClicked();
    bool Shown() const;

    void Awake() override;
    void Start() override;

    static void Reflect(eng::TypeBuilder<SettingsView>& t) {
        t.Field("SoundButton", &SettingsView::SoundButton)
            .Field("VibrateButton", &SettingsView::VibrateButton)
            .Field("tutorialButton", &SettingsView::tutorialButton)
            .Field("soundIcon", &SettingsView::soundIcon)
            .Field("vibrateIcon", &SettingsView::vibrateIcon)
            .Field("soundOn", &SettingsView::soundOn)
            .Field("soundOff", &SettingsView::soundOff)
            .Field("vibrateOn", &SettingsView::vibrateOn)
            .Field("vibrateOff", &SettingsView::vibrateOff)
            .Field("backButton", &SettingsView::backButton)
            .Field("privacyButton", &SettingsView::privacyButton)
            .Method("Show", &SettingsView::Show)
            .Method("BackClicked", &SettingsView::BackClicked)
            .Method("SoundClicked", &SettingsView::SoundClicked)
            .Method("HapticsClicked", &SettingsView::HapticsClicked)
            .Method("PrivacyClicked", &SettingsView::PrivacyClicked)
            .Method("TutorialButtonClicked", &SettingsView::TutorialButtonClicked);
    }

private:
    void SetGroup(bool shown);
    void Saved(const char* key, int value);
};

class MenuView : public eng::Component {
    ENG_COMPONENT(MenuView, eng::Component)
public:
    eng::Handle<SettingsView> settings;
    eng::Handle<eng::Button> settingsButton;

    void SettingsClicked();
    void Awake() override;

    static void Reflect(eng::TypeBuilder<MenuView>& t) {
        t.Field("settings", &MenuView::settings)
            .Field("settingsButton", &MenuView::settingsButton)
            .Method("SettingsClicked", &MenuView::SettingsClicked);
    }
};
