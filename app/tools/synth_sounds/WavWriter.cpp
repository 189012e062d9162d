/*
 * Emits a 44-byte RIFF header followed by the samples, with each integer written low byte first by
 * the two Put helpers, so the file is little-endian whatever the host is. The gain is measured
 * before the edge fade but applied only as samples are converted, so fading never changes the
 * scale.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace synth {
namespace {

void PutU32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::ofstream& out, uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
}

constexpr double kEdgeFadeSeconds = 0.004;

}  // namespace

bool WriteWav(const std::string& path, Buffer samples, const WriteOptions& options, std::string& error) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // An empty or silent buffer gets scale 0 instead of a division by zero.
    const float scale = loudest > 0 ? options.peak / loudest : 0.0f;
    if (!options.loop) {
        // Half the length caps the fade so the two ramps never overlap; otherwise it is 176
        // samples (0.004 * 44100 = 176.4).
        size_t fade = std::min(samples.size() / 2, IndexOf(kEdgeFadeSeconds));
        for (size_t i = 0; i < fade; ++i) {
            float w = static_cast<float>(i) / static_cast<float>(fade);
            samples[i] *= w;
            samples[samples.size() - 1 - i] *= w;
        }
    }

    std::ofstream out(path, std::ios::binary);
    if (!out) {
        error = path + ": cannot open for writing";
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first eight bytes, hence 36 and not 44.
    PutU32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, kRate);
    PutU32(out, kRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out.write("data", 4);
    PutU32(out, dataBytes);
    for (float s : samples) {
        double v = std::clamp(static_cast<double>(s) * scale, -1.0, 1.0);
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
    }
    if (!out) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace synth
