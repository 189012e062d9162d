/*
 * Hands a cue to the installed player, or else builds a source object for it that is timed to be
 * destroyed once a one-shot clip ends.
 */
#include "game/scoring/CueSound.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

eng::AudioSource* CueSound::Play(const std::string& clip, float volume, bool loop, float pitch,
                                 eng::GameObject* source) {
    if (clip.empty()) return nullptr;
    if (play) return play(clip, volume, loop, pitch, source);
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return nullptr;
    eng::GameObject* go = engine->world.CreateObject("Cue " + clip, source);
    auto* s = go->AddComponent<eng::AudioSource>();
    s->playOnAwake = false;
    s->clip = clip;
    s->volume = volume;
    s->loop = loop;
    s->pitch = pitch;
    s->Play();
    if (!loop) {
        const eng::AudioClip* c = s->GetClip();
        // A 2 s clip at pitch 2 sounds for 1 s and is destroyed after 1.1 s; the 0.05 floor keeps
        // the divisor above zero for a zero or negative pitch.
        const double length = c ? c->LengthSeconds() / std::max(0.05f, pitch) : 0.0;
        engine->world.Destroy(go, length + 0.1);
    }
    return s;
}
