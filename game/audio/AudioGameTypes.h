// Registers the game's sound components with reflection and routes the sound hooks of the
// subsystems below audio (the player's jump voices, the scoring cues) through the audio
// manager. Call once before scenes load.
#pragma once

namespace game {
void RegisterAudioGameTypes();
}
