// Plays a sound cue for the scoring components: a clip (asset path), sound type "sound",
// volume, loop, pitch and an optional source object, returning the source that plays it so a
// caller can ask whether it still sounds. The audio manager installs `play` to route cues
// through its pool; without it a short-lived object with its own AudioSource plays the clip
// (at the source object when there is one) and removes itself when the clip is over.
#pragma once
#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

struct CueSound {
    using PlayFn = std::function<eng::AudioSource*(const std::string& clip, float volume, bool loop, float pitch,
                                                   eng::GameObject* source)>;
    static inline PlayFn play;

    // nullptr for an empty clip or when nothing could play it.
    static eng::AudioSource* Play(const std::string& clip, float volume, bool loop, float pitch,
                                  eng::GameObject* source = nullptr);
};
