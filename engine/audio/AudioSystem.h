// AudioSystem: the engine's sound service. It owns the mixer, the output device and the clip
// cache. The window build opens SDL2 audio (carrying on silently when that fails); headless runs
// use the silent device. After every frame's late updates it advances the silent mixer by the
// real frame time (a silent run still plays sounds out in time, deterministically), applies the
// listener volume, and re-applies each playing source's settings and 3D gain from the listener.
//
//   AudioSystem::Install(engine);                     // SDL2 unless the engine is headless
//   AudioSystem::Get()->Clip("sounds/coin.wav");      // cached by asset path
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

namespace eng {

class AudioSource;
class AudioListener;

enum class AudioBackend { Silent, Sdl };

class AudioSystem : public EngineSystem {
public:
    AudioSystem(Engine& engine, AudioBackend backend, int voices = Mixer::kDefaultVoices);
    ~AudioSystem() override;

    // The current engine's audio system, or nullptr when it has none.
    static AudioSystem* Get();
    // The engine's audio system, added now if missing (SDL2 for a windowed engine, else silent).
    // Call it before loading scenes, not from inside another system's hook.
    static AudioSystem& Install(Engine& engine);
    static AudioSystem& Install(Engine& engine, AudioBackend backend);

    // The clip at an asset path, loaded once; nullptr (logged once) when it does not load.
    const AudioClip* Clip(const std::string& path);

    float GetListenerVolume() const { return listenerVolume; }
    void SetListenerVolume(float volume);

    Mixer& GetMixer() { return mixer; }
    const AudioDevice& Device() const { return *device; }
    Vec3 ListenerPosition() const { return listenerPosition; }
    Vec3 ListenerRight() const { return listenerRight; }
    int PlayingSources() const { return static_cast<int>(playing.size()); }

    void LateUpdate() override;

    // Sources register while they have voices so the frame refreshes only those.
    void Track(AudioSource* source);
    void Untrack(AudioSource* source);

private:
    void FindListener();

    Engine& engine;
    // Destroyed in reverse: the device stops its callback before the mixer and clips go.
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    Mixer mixer;
    std::optional<AudioDevice> device;
    std::vector<AudioSource*> playing;
    Handle<AudioListener> listener;
    float listenerVolume = 1;
    Vec3 listenerPosition{0};
    Vec3 listenerRight{1, 0, 0};
};

}  // namespace eng
