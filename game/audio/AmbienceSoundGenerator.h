// Hands a scene's ambience source to the audio manager before the first frame (three-dimensional
// at this object when the scene's source is) and removes the scene's own source. The manager
// plays no ambience in this game, so the net effect is silence; a source it did return is
// destroyed with this component.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

class AmbienceSoundGenerator : public eng::Component {
    ENG_COMPONENT(AmbienceSoundGenerator, eng::Component)
public:
    eng::Handle<eng::AudioSource> audioSource;
    eng::Handle<eng::AudioSource> audioManagerAudioSource;

    void Start() override;
    void OnDestroy() override;

    static void Reflect(eng::TypeBuilder<AmbienceSoundGenerator>& t) { t.Field("audioSource", &AmbienceSoundGenerator::audioSource); }
};
