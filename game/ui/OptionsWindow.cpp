/*
 * Wires the window's buttons to its close and privacy methods in Awake. The listeners capture a
 * handle instead of a raw pointer, so a click after the window is gone does nothing.
 */
#include "game/ui/OptionsWindow.h"

#include "engine/core/GameObject.h"

void OptionsWindow::Awake() {
    eng::Handle<OptionsWindow> self(this);
    if (eng::Button* b = closeButton.Get()) b->onClick.AddListener([self] { if (self) self->Close(); });
    if (eng::Button* b = privacyPolicyButton.Get()) b->onClick.AddListener([self] { if (self) self->OpenPrivacyPolicy(); });
    if (eng::Button* b = disableVibrationButton.Get()) b->onClick.AddListener([] {});
}

void OptionsWindow::Close() { gameObject->SetActive(false); }

void OptionsWindow::OpenPrivacyPolicy() { gameObject->GetWorld().GetEngine().OpenURL(privacyPolicyUrl); }
