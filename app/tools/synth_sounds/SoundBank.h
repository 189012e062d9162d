// The catalogue of the game's synthesised sounds. Each recipe renders one sound at the
// synthesiser's rate; the writer then scales it to its peak level.
#pragma once

#include <string>
#include <vector>

#include "Dsp.h"

namespace synth {

struct Sound {
    std::string name;  // file name without ".wav"
    Buffer samples;
    float peak = 0.89f;
    bool loop = false;
};

// Interface sounds, pickups and impacts (Effects.cpp).
std::vector<Sound> MakeEffects();
// The music loop and the wind ambience (Loops.cpp).
std::vector<Sound> MakeLoops();
// Short character exclamations (Voices.cpp).
std::vector<Sound> MakeVoices();

}  // namespace synth
