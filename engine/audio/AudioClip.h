// An AudioClip is a decoded sound held in memory as interleaved float samples in [-1, 1].
// Clips are loaded once from 16-bit PCM WAV files (mono or stereo, any sample rate) and then
// shared read-only by every voice that plays them; the mixer resamples on the fly, so a clip
// keeps the rate it was recorded at. A clip must outlive the voices playing it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    struct LoadResult;

    // Reads a WAV file. On failure the result has no clip and an error naming the file.
    static LoadResult Load(const std::string& path);
    // Parses WAV bytes already in memory; `name` is used as the clip name and in errors.
    static LoadResult FromWavBytes(const std::string& name, const std::vector<unsigned char>& bytes);
    // Builds a clip from interleaved samples (tests, generated sounds).
    static AudioClip FromSamples(std::string name, int channels, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    // Number of frames (one sample per channel).
    int Frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    double LengthSeconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
    // Interleaved samples, Frames() * Channels() of them.
    const std::vector<float>& Samples() const { return samples; }
    float Sample(int frame, int channel) const { return samples[static_cast<size_t>(frame) * channels + channel]; }

private:
    std::string name;
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;
};

struct AudioClip::LoadResult {
    std::optional<AudioClip> clip;
    std::string error;  // empty on success
    bool Ok() const { return clip.has_value(); }
};

}  // namespace eng
