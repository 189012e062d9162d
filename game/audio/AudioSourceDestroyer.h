// Removes a finished one-off source: once `audioSource` exists and has stopped playing, the
// source and this component are destroyed.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

class AudioSourceDestroyer : public eng::Component {
    ENG_COMPONENT(AudioSourceDestroyer, eng::Component)
public:
    eng::Handle<eng::AudioSource> audioSource;

    void Update() override {
        eng::AudioSource* s = audioSource.Get();
        if (!s || s->IsPlaying()) return;
        gameObject->GetWorld().Destroy(s);
        gameObject->GetWorld().Destroy(this);
    }

    static void Reflect(eng::TypeBuilder<AudioSourceDestroyer>& t) { t.Field("audioSource", &AudioSourceDestroyer::audioSource); }
};
