// AudioListener: the ears of the scene. 3D sources are heard from the first active listener's
// position (or, without one, from the object tagged MainCamera). The listener volume is global:
// it scales everything the engine plays, 0 muting all sound.
#pragma once
#include "engine/core/Engine.h"

namespace eng {

class AudioListener : public Component {
    ENG_COMPONENT(AudioListener, Component)
public:
    // The current engine's listener volume (1 without an AudioSystem).
    static float GetVolume();
    static void SetVolume(float volume);
};

}  // namespace eng
