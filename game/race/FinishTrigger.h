// The finish volume of a level (one per lane in a race). In an ordinary level the first live
// player torso to enter it starts the player's finish; the tutorial listens to OnPlayerFinish.
// A dead body, or a body part without the torso helper, starts nothing.
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"

class FinishTrigger : public eng::Component {
    ENG_COMPONENT(FinishTrigger, eng::Component)
public:
    eng::Event<> OnPlayerFinish;
    bool bEntered = false;
    bool PlayerFinish = true;  // the player's lane (false: the racer's)
    eng::Handle<eng::GameObject> platformPosition;

    void OnTriggerEnter(eng::Collider& other) override;

    static void Reflect(eng::TypeBuilder<FinishTrigger>& t) {
        t.Field("bEntered", &FinishTrigger::bEntered)
            .Field("PlayerFinish", &FinishTrigger::PlayerFinish)
            .Field("platformPosition", &FinishTrigger::platformPosition);
    }
};
