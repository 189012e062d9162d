// A volume below the course: the first player body part to enter it ends the run through the
// flip controller's Death(); later entries do nothing.
#pragma once
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

class DeathTrigger : public eng::Component {
    ENG_COMPONENT(DeathTrigger, eng::Component)
public:
    bool bEntered = false;

    void OnTriggerEnter(eng::Collider& other) override;

    static void Reflect(eng::TypeBuilder<DeathTrigger>& t) { t.Field("bEntered", &DeathTrigger::bEntered); }
};
