// A volume that wins the level on contact, for levels that end without a finish line: a live
// player body part entering it opens the win screen with nothing earned (after an interstitial
// on Android), restores normal time and hides the final-flip banner. Entered after death it
// does nothing.
#pragma once
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

class WinTrigger : public eng::Component {
    ENG_COMPONENT(WinTrigger, eng::Component)
public:
    void OnTriggerEnter(eng::Collider& other) override;
};
