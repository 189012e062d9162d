/*
 * Makes AudioSource and AudioListener known to reflection through one call.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace eng {
void RegisterAudioTypes() {
    RegisterType<AudioSource>();
    RegisterType<AudioListener>();
}
}  // namespace eng
