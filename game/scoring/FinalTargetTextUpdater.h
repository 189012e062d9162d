// Keeps a pad's reward labels at their intended size while the pad's scale changes (an
// animated or stretched pad): every frame it refreshes the label scale of its pad.
#pragma once
#include "engine/core/Engine.h"

class FinalTarget;

class FinalTargetTextUpdater : public eng::Component {
    ENG_COMPONENT(FinalTargetTextUpdater, eng::Component)
public:
    eng::Handle<FinalTarget> finalTarget;

    void Update() override;

    static void Reflect(eng::TypeBuilder<FinalTargetTextUpdater>& t);
};
