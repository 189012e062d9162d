/*
 * Forwards the global listener volume to the current AudioSystem; without one, reads give 1 and
 * writes are dropped.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace eng {

float AudioListener::GetVolume() {
    AudioSystem* s = AudioSystem::Get();
    return s ? s->GetListenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (AudioSystem* s = AudioSystem::Get()) s->SetListenerVolume(volume);
}

}  // namespace eng
