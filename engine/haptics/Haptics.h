// Haptic feedback: short impulses the game plays on taps, landings and rewards. Add the service
// once per engine (engine.AddSystem<Haptics>(engine)) and reach it with Haptics::Current().
// Every impulse is written to the trace as a `haptic` event with its `kind` (light, medium,
// success, vibrate) and handed to the platform's device hook, if one is set; nothing happens at
// all while the saved setting "hapticsMuted" is 1. A player who never chose starts with the
// platform's default: off on Android, where a vibration is often unwelcome, on elsewhere. Desktop and headless runs have no device, so
// the trace is their record.
#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Engine.h"

namespace eng {

enum class HapticKind { Light, Medium, Success, Vibrate };

class Haptics : public EngineSystem {
public:
    static constexpr const char* kMutedKey = "hapticsMuted";

    explicit Haptics(Engine& engine) : engine(engine) {}
    // The service of the engine running on this thread, or nullptr.
    static Haptics* Current();

    void LightImpact() { Play(HapticKind::Light); }
    void MediumImpact() { Play(HapticKind::Medium); }
    void Success() { Play(HapticKind::Success); }
    void Vibrate() { Play(HapticKind::Vibrate); }
    void Play(HapticKind kind);
    bool IsMuted() const;
    // "hapticsMuted" while the player has not chosen yet.
    static int MutedDefault(Platform platform) { return platform == Platform::Android ? 1 : 0; }

    static std::string_view KindName(HapticKind kind);

    std::function<void(HapticKind)> device;  // the platform's vibration, when there is one

private:
    Engine& engine;
};

}  // namespace eng
