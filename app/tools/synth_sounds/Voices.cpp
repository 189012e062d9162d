// Recipes for the character voice cues: short exclamations made by additive formant synthesis.
// A voiced source (harmonics of a gliding pitch) is shaped by three vowel resonances that move
// from vowel to vowel, with an optional breathy "h" before the voice starts. Female voices sit
// about an octave higher with resonances scaled up, as shorter vocal tracts have.
#include <algorithm>
#include <array>

#include "SoundBank.h"

namespace synth {
namespace {

struct Vowel {
    std::array<double, 3> formant;    // Hz
    std::array<double, 3> bandwidth;  // Hz
};

constexpr Vowel kOo{{300, 870, 2240}, {70, 100, 140}};
constexpr Vowel kAh{{730, 1090, 2440}, {90, 110, 160}};
constexpr Vowel kUh{{640, 1190, 2390}, {80, 100, 150}};
constexpr Vowel kEh{{530, 1840, 2480}, {70, 110, 160}};
constexpr Vowel kEe{{300, 2200, 2960}, {60, 110, 170}};
constexpr std::array<double, 3> kFormantGain = {1.0, 0.55, 0.3};
constexpr double kTopHz = 5000;
constexpr double kBreathGain = 0.8;  // about 10 dB under the voice, as a spoken "h" is

struct Cue {
    const char* name;
    double seconds;
    double pitchStart, pitchPeak, pitchEnd;  // Hz; the peak falls a third of the way in
    Vowel from, middle, to;                  // vowel at the start, half-way and the end
    double breath;                           // length of the "h" before voicing, 0 for none
    bool stopped;                            // ends on a closed consonant ("p"): a quick cut-off
    double formantScale;
};

Vowel Blend(const Cue& cue, double u) {
    const Vowel& a = u < 0.5 ? cue.from : cue.middle;
    const Vowel& b = u < 0.5 ? cue.middle : cue.to;
    double w = u < 0.5 ? u * 2 : (u - 0.5) * 2;
    w = w * w * (3 - 2 * w);
    Vowel v{};
    for (int k = 0; k < 3; ++k) {
        v.formant[k] = Lerp(a.formant[k], b.formant[k], w) * cue.formantScale;
        v.bandwidth[k] = Lerp(a.bandwidth[k], b.bandwidth[k], w) * cue.formantScale;
    }
    return v;
}

double Response(const Vowel& v, double hz) {
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        double x = (hz - v.formant[k]) / (0.5 * v.bandwidth[k]);
        sum += kFormantGain[k] / (1 + x * x);
    }
    return sum;
}

double Pitch(const Cue& cue, double u) {
    const double peakAt = 0.33;
    return u < peakAt ? Glide(cue.pitchStart, cue.pitchPeak, u / peakAt) : Glide(cue.pitchPeak, cue.pitchEnd, (u - peakAt) / (1 - peakAt));
}

Buffer Render(const Cue& cue, uint64_t seed) {
    const double total = cue.breath + cue.seconds;
    Buffer out = Silence(total + 0.02);
    Rng rng(seed);
    std::array<Svf, 3> breathFilters;
    Phase phase;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double voiced = t - cue.breath;
        const double u = std::clamp(voiced / cue.seconds, 0.0, 1.0);
        const Vowel vowel = Blend(cue, u);

        // Breath: noise through the vowel's resonances, fading out as the voice takes over.
        double breath = 0;
        if (cue.breath > 0 && t < cue.breath + 0.05) {
            float n = rng.Noise();
            for (int k = 0; k < 3; ++k) {
                // Band output scaled by 1/q has unit gain at the resonance, whatever its width.
                double q = vowel.formant[k] / vowel.bandwidth[k];
                breath += kFormantGain[k] / q * breathFilters[k].Process(n, vowel.formant[k], q).band;
            }
            breath *= Gate(t, cue.breath + 0.05, 0.02, 0.06) * kBreathGain;
        }

        const double f0 = Pitch(cue, u) * (1 + 0.012 * std::sin(kTwoPi * 6 * t));
        const double ph = phase.Step(f0);
        double voice = 0;
        // Harmonics fade out between 4 and 5 kHz so none pops in or out as the pitch glides.
        for (int n = 1; n * f0 < kTopHz; ++n) {
            double taper = std::min(1.0, (kTopHz - n * f0) / 1000.0);
            voice += taper * Response(vowel, n * f0) / n * std::sin(n * ph);
        }
        voice *= Gate(voiced, cue.seconds, 0.025, cue.stopped ? 0.018 : 0.08);

        out[i] = static_cast<float>(voice + breath);
    }
    return out;
}

constexpr double kMale = 1.0;
constexpr double kFemale = 1.17;

const Cue kCues[] = {
    {"voice_male_1", 0.17, 118, 142, 124, kUh, kUh, kUh, 0.05, true, kMale},      // "hup!"
    {"voice_male_2", 0.28, 100, 132, 92, kOo, kAh, kOo, 0.0, false, kMale},       // "wow"
    {"voice_male_3", 0.22, 128, 160, 140, kEh, kEh, kEe, 0.05, false, kMale},     // "hey!"
    {"voice_female_1", 0.17, 225, 268, 232, kUh, kUh, kUh, 0.05, true, kFemale},  // "hup!"
    {"voice_female_2", 0.28, 205, 262, 188, kOo, kAh, kOo, 0.0, false, kFemale},  // "wow"
    {"voice_female_3", 0.22, 240, 300, 270, kEh, kEh, kEe, 0.05, false, kFemale}, // "hey!"
};

}  // namespace

std::vector<Sound> MakeVoices() {
    std::vector<Sound> sounds;
    uint64_t seed = 101;
    for (const Cue& cue : kCues) sounds.push_back({cue.name, Render(cue, seed++), 0.8f});
    return sounds;
}

}  // namespace synth
