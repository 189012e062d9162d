/*
 * Plays a particle effect and stops it by a timer.
 */
#include "game/scoring/FinalTargetSpark.h"

void FinalTargetSpark::PlayParticleSystem(float time) {
    if (eng::ParticleSystem* ps = myParticleSystem.Get()) ps->Play();
    // Without this, an earlier hit's pending stop would cut the replay short.
    CancelInvoke("StopParticleSystem");
    Invoke("StopParticleSystem", time);
}

void FinalTargetSpark::StopParticleSystem() {
    if (eng::ParticleSystem* ps = myParticleSystem.Get()) ps->Stop();
}
