/*
 * Sends all feedback through Play, which asks the preferences for the mute setting on each call,
 * so neither the trace nor the device hook sees a muted impulse.
 */
#include "engine/haptics/Haptics.h"

namespace eng {

Haptics* Haptics::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<Haptics>() : nullptr;
}

bool Haptics::IsMuted() const { return engine.prefs.GetInt(kMutedKey, MutedDefault(engine.app.platform)) == 1; }

std::string_view Haptics::KindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Light: return "light";
        case HapticKind::Medium: return "medium";
        case HapticKind::Success: return "success";
        case HapticKind::Vibrate: return "vibrate";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "vibrate";
}

void Haptics::Play(HapticKind kind) {
    if (IsMuted()) return;
    if (engine.trace.Active()) engine.trace.Emit("haptic", {{"kind", KindName(kind)}});
    if (device) device(kind);
}

}  // namespace eng
