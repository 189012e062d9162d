// One spark effect of a final target pad: played for a moment when the pad is hit.
#pragma once
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"

class FinalTargetSpark : public eng::Component {
    ENG_COMPONENT(FinalTargetSpark, eng::Component)
public:
    eng::Handle<eng::ParticleSystem> myParticleSystem;

    // Plays now and stops `time` seconds later on the game clock.
    void PlayParticleSystem(float time);
    void StopParticleSystem();

    static void Reflect(eng::TypeBuilder<FinalTargetSpark>& t) {
        t.Field("myParticleSystem", &FinalTargetSpark::myParticleSystem).Method("StopParticleSystem", &FinalTargetSpark::StopParticleSystem);
    }
};
