// One-shot sounds on two notifications of the bus: "OnFinishLevel" plays soundFinshLvl and
// "OnSuccessfulLand" plays soundLand, on this object's own audio source. Only the older jump
// mode posts them.
#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

class SoundEventsManager : public eng::Component {
    ENG_COMPONENT(SoundEventsManager, eng::Component)
public:
    std::string soundLand, soundFinshLvl;  // clip asset paths
    eng::Handle<eng::AudioSource> source;

    void Awake() override;
    void OnFinishLevel();
    void OnSuccessfulLand();

    static void Reflect(eng::TypeBuilder<SoundEventsManager>& t) {
        t.Field("soundLand", &SoundEventsManager::soundLand)
            .Field("soundFinshLvl", &SoundEventsManager::soundFinshLvl)
            .Method("OnFinishLevel", &SoundEventsManager::OnFinishLevel)
            .Method("OnSuccessfulLand", &SoundEventsManager::OnSuccessfulLand);
    }
};
