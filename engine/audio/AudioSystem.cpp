/*
 * Keeps the clips, the mixer and the list of sounding sources in step with the frame loop. Sources
 * enter the list through Track(); each LateUpdate() moves the mixer first, then lets every listed
 * source refresh its voices against the listener's pose and drops those that report silence. Clips
 * are loaded on first request and kept, so the raw pointers handed out stay good while the system
 * lives.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace eng {

AudioSystem::AudioSystem(Engine& engine, AudioBackend backend, int voices) : engine(engine), mixer(voices) {
    device.emplace(backend == AudioBackend::Sdl ? AudioDevice::OpenSdl(mixer) : AudioDevice::OpenSilent(mixer));
    playing.reserve(64);
}

// The device goes first so its callback stops before the voices and clips it reads.
AudioSystem::~AudioSystem() { device.reset(); }

AudioSystem* AudioSystem::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

AudioSystem& AudioSystem::Install(Engine& engine) {
    return Install(engine, engine.app.headless ? AudioBackend::Silent : AudioBackend::Sdl);
}

AudioSystem& AudioSystem::Install(Engine& engine, AudioBackend backend) {
    if (AudioSystem* s = engine.GetSystem<AudioSystem>()) return *s;
    return engine.AddSystem<AudioSystem>(engine, backend);
}

// A failed load is stored as a null entry, so later requests for that path return nullptr without
// reading the disk or logging again.
const AudioClip* AudioSystem::Clip(const std::string& path) {
    if (auto it = clips.find(path); it != clips.end()) return it->second.get();
    AudioClip::LoadResult r = AudioClip::Load(engine.assets.FullPath(path));
    std::unique_ptr<AudioClip> clip;
    if (r.Ok()) clip = std::make_unique<AudioClip>(std::move(*r.clip));
    else Log::Error("audio clip '" + path + "': " + r.error);
    const AudioClip* result = clip.get();
    clips.emplace(path, std::move(clip));
    return result;
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume = std::max(0.0f, volume);
    mixer.SetListenerVolume(listenerVolume);
}

// The search keeps a source listed once however often it replays, so one frame refreshes it once.
void AudioSystem::Track(AudioSource* source) {
    if (std::find(playing.begin(), playing.end(), source) == playing.end()) playing.push_back(source);
}

void AudioSystem::Untrack(AudioSource* source) {
    auto it = std::find(playing.begin(), playing.end(), source);
    if (it == playing.end()) return;
    *it = playing.back();
    playing.pop_back();
}

// Searches the world only when the remembered listener is gone or inactive; without one, the
// object tagged MainCamera lends its pose.
void AudioSystem::FindListener() {
    AudioListener* l = listener.Get();
    if (!l || !l->IsActiveAndEnabled()) {
        l = engine.world.FindObjectOfType<AudioListener>();
        listener = l;
    }
    const Transform* t = l ? &l->transform() : nullptr;
    if (!t)
        if (GameObject* cam = engine.world.FindWithTag("MainCamera")) t = &cam->transform;
    if (!t) return;  // keep the last pose heard from
    listenerPosition = t->GetPosition();
    listenerRight = t->Right();
}

void AudioSystem::LateUpdate() {
    mixer.SetListenerVolume(listenerVolume);
    // Unscaled time keeps sounds at normal speed while game time is slowed or stopped.
    mixer.Advance(engine.time.unscaledDeltaTime);
    if (playing.empty()) return;
    // While every source is 2D, the listener search is skipped and the old pose is passed on.
    if (std::any_of(playing.begin(), playing.end(), [](const AudioSource* s) { return s->spatialBlend > 0; })) FindListener();
    // Sources that fell silent leave the list; walking backwards keeps the swap-removal safe.
    for (size_t i = playing.size(); i-- > 0;) {
        AudioSource* s = playing[i];
        if (!s->Refresh(listenerPosition, listenerRight)) Untrack(s);
    }
}

}  // namespace eng
