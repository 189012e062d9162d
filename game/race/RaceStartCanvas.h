// The race's start overlay, a scene singleton: the ready banner until the first press, then
// the countdown display (animated by its own level data).
#pragma once
#include "engine/core/Engine.h"
#include "game/core/SingletonMB.h"

class RaceStartCanvas : public SingletonMB<RaceStartCanvas> {
    ENG_COMPONENT(RaceStartCanvas, SingletonMB<RaceStartCanvas>)
public:
    eng::Handle<eng::GameObject> ReadyBanner, Countdown;

    void ShowCountdown();
    // At the start: the countdown has said "GO!" and leaves the screen to the race.
    void HideCountdown();
    void Awake() override;

    static void Reflect(eng::TypeBuilder<RaceStartCanvas>& t) {
        t.Field("ReadyBanner", &RaceStartCanvas::ReadyBanner)
            .Field("Countdown", &RaceStartCanvas::Countdown)
            .Method("ShowCountdown", &RaceStartCanvas::ShowCountdown)
            .Method("HideCountdown", &RaceStartCanvas::HideCountdown);
    }
};
