// Registers the audio module's component types with reflection.
#pragma once

namespace eng {
void RegisterAudioTypes();
}
