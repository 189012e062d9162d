/*
 * Turns clicks into saved switches, icon changes and calls to the audio, haptics and privacy code.
 * Awake fixes the haptics default and attaches the listeners; Start then brings the icons and the
 * mute state into line with the saved preferences. A later click on a switch flips the stored
 * value first and derives the rest from it. Opening and closing both go through SetGroup, which
 * ties the panel's visibility to the player's controls.
 */
#include "game/ui/SettingsView.h"

#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "game/audio/AudioManager.h"
#include "game/core/LevelManager.h"
#include "game/player/QX_Controller.h"
#include "game/publisher/Halyard.h"
#include "game/ui/LevelEndHooks.h"

namespace {
eng::Button* ButtonOf(eng::Handle<eng::GameObject>& go) { return go ? go->GetComponent<eng::Button>() : nullptr; }

void SetControls(bool enabled) {
    if (QX_Controller* c = QX_Controller::Instance()) c->bDisableControl = !enabled;
}
}  // namespace

void SettingsView::Awake() {
    // Must be set before Start or a click reads the haptics key, since both pass it as the
    // fallback.
    hapticsMutedDefault = eng::Haptics::MutedDefault(gameObject->GetWorld().GetEngine().app.platform);
    eng::Handle<SettingsView> self(this);
    // A missing button is skipped, and the handle is checked at each click, so a listener may
    // outlive the panel.
    auto wire = [self](eng::Button* b, void (SettingsView::*method)()) {
        if (b) b->onClick.AddListener([self, method] { if (SettingsView* v = self.Get()) (v->*method)(); });
    };
    wire(backButton.Get(), &SettingsView::BackClicked);
    wire(privacyButton.Get(), &SettingsView::PrivacyClicked);
    wire(ButtonOf(SoundButton), &SettingsView::SoundClicked);
    wire(ButtonOf(VibrateButton), &SettingsView::HapticsClicked);
    wire(ButtonOf(tutorialButton), &SettingsView::TutorialButtonClicked);
}

void SettingsView::Start() {
    eng::Prefs& prefs = gameObject->GetWorld().GetEngine().prefs;
    LevelManager* lm = LevelManager::instance();
    // Without a level manager, at counter 0 or on the tutorial level itself, the replay button is
    // hidden.
    if (eng::GameObject* t = tutorialButton.Get()) t->SetActive(lm && lm->fakeLevelCounter > 0 && !lm->onTutorialLevel);
    // The key stores "muted", not "on": 0 means sound, 1 means silence.
    bool soundOnNow = prefs.GetInt(kSoundKey) <= 0;
    if (eng::Image* icon = soundIcon.Get()) icon->sprite = soundOnNow ? soundOn : soundOff;
    if (AudioManager* am = AudioManager::Instance()) am->ToggleMute(!soundOnNow);
    bool hapticsOnNow = prefs.GetInt(kHapticsKey, hapticsMutedDefault) < 1;
    if (eng::Image* icon = vibrateIcon.Get()) icon->sprite = hapticsOnNow ? vibrateOn : vibrateOff;
    if (eng::GameObject* s = SoundButton.Get()) s->SetActive(true);
}

// The object stays active when the panel closes, so only the canvas group tells whether it is
// open.
bool SettingsView::Shown() const {
    const eng::CanvasGroup* g = gameObject->GetComponent<eng::CanvasGroup>();
    return g && g->alpha > 0 && g->interactable;
}

void SettingsView::SetGroup(bool shown) {
    if (eng::CanvasGroup* g = gameObject->GetComponent<eng::CanvasGroup>()) {
        g->alpha = shown ? 1.0f : 0.0f;
        g->interactable = shown;
        g->blocksRaycasts = shown;
    }
    // Runs even without a canvas group, so the controls still follow the requested state.
    SetControls(!shown);
}

void SettingsView::Show() { SetGroup(true); }

void SettingsView::BackClicked() {
    SetGroup(false);
    LevelEndHooks::PlaySound("clickSound");
}

void SettingsView::Saved(const char* key, int value) {
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    engine.prefs.SetInt(key, value);
    engine.trace.Emit("setting", {{"key", key}, {"value", value}});
}

void SettingsView::SoundClicked() {
    eng::Prefs& prefs = gameObject->GetWorld().GetEngine().prefs;
    // Swaps 0 and 1: a stored 1 becomes 0, which unmutes and shows the soundOn icon.
    int muted = 1 - prefs.GetInt(kSoundKey);
    Saved(kSoundKey, muted);
    if (AudioManager* am = AudioManager::Instance()) am->ToggleMute(muted == 1);
    if (eng::Image* icon = soundIcon.Get()) icon->sprite = muted == 1 ? soundOff : soundOn;
    // After the switch, so that turning sound off is silent.
    LevelEndHooks::PlaySound("clickSound");
}

void SettingsView::HapticsClicked() {
    eng::Prefs& prefs = gameObject->GetWorld().GetEngine().prefs;
    // The platform default counts until the first save: with a default of 1, the first click
    // stores 0 and turns vibration on.
    int muted = 1 - prefs.GetInt(kHapticsKey, hapticsMutedDefault);
    Saved(kHapticsKey, muted);
    if (eng::Image* icon = vibrateIcon.Get()) icon->sprite = muted == 1 ? vibrateOff : vibrateOn;
    // A buzz confirms switching on; switching off gives none.
    if (muted == 0)
        if (eng::Haptics* h = eng::Haptics::Current()) h->Vibrate();
    LevelEndHooks::PlaySound("clickSound");
}

void SettingsView::PrivacyClicked() {
    Halyard::ShowGDPRSettings();
    LevelEndHooks::PlaySound("clickSound");
}

void SettingsView::TutorialButtonClicked() {
    // Leaving the level through the panel: the next scene's controller starts enabled anyway.
    if (LevelManager* lm = LevelManager::instance()) lm->ShowTutorial();
}

void MenuView::Awake() {
    if (eng::Button* b = settingsButton.Get())
        b->onClick.AddListener([self = eng::Handle<MenuView>(this)] { if (MenuView* m = self.Get()) m->SettingsClicked(); });
}

void MenuView::SettingsClicked() {
    LevelEndHooks::PlaySound("clickSound");
    if (SettingsView* s = settings.Get()) s->Show();
}
