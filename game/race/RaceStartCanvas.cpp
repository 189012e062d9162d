/*
 * Swaps two overlay objects: Awake hides the countdown, ShowCountdown puts it in the banner's
 * place and HideCountdown clears it; an empty handle is skipped.
 */
#include "game/race/RaceStartCanvas.h"

#include "engine/core/GameObject.h"

void RaceStartCanvas::Awake() {
    if (eng::GameObject* c = Countdown.Get()) c->SetActive(false);
}

void RaceStartCanvas::ShowCountdown() {
    if (eng::GameObject* b = ReadyBanner.Get()) b->SetActive(false);
    if (eng::GameObject* c = Countdown.Get()) c->SetActive(true);
}

void RaceStartCanvas::HideCountdown() {
    if (eng::GameObject* c = Countdown.Get()) c->SetActive(false);
}
