// Writes a mono 16-bit PCM WAV at the synthesiser's rate, after scaling the sound so its loudest
// sample reaches `peak` and, for one-shots, fading both ends over a few milliseconds so playback
// never starts or stops with a click. Loops are left untouched at their ends so they join seamlessly.
#pragma once

#include <string>

#include "Dsp.h"

namespace synth {

struct WriteOptions {
    float peak = 0.89f;  // about -1 dBFS
    bool loop = false;
};

// Returns false (and leaves a message in `error`) when the file cannot be written.
bool WriteWav(const std::string& path, Buffer samples, const WriteOptions& options, std::string& error);

}  // namespace synth
