// Recipes for the two loops. Both are built to join end to start without a seam: the music
// renders every note's tail wrapped around to the beginning, and the wind is generated a second
// longer than its loop and cross-faded over its own start.
#include "SoundBank.h"

namespace synth {
namespace {

constexpr double kBeat = 0.5;  // 120 beats per minute: four bars of four beats fill 8 s
constexpr double kMusicSeconds = 16 * kBeat;
constexpr double kWindSeconds = 6.0;

struct Chord {
    int root;  // MIDI note of the chord's root in the bass octave
    int third;
    int fifth;
};

// C, A minor, F, G: a warm, resolving progression that loops back to C.
constexpr Chord kProgression[] = {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};

Buffer Pad(double seconds, double hz) {
    Buffer out = Silence(seconds);
    Phase a, b, c;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double v = std::sin(a.Step(hz)) + 0.7 * std::sin(b.Step(hz * 1.003)) + 0.15 * std::sin(c.Step(hz * 2.0));
        out[i] = static_cast<float>(v * Gate(t, seconds, 0.5, 0.8));
    }
    return out;
}

Buffer Pluck(double hz) {
    Buffer out = Silence(0.7);
    Phase p1, p2, p3;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double v = std::sin(p1.Step(hz)) * Percussive(t, 0.003, 0.2) + 0.3 * std::sin(p2.Step(2 * hz)) * Percussive(t, 0.003, 0.09) +
                   0.1 * std::sin(p3.Step(3 * hz)) * Percussive(t, 0.003, 0.05);
        out[i] = static_cast<float>(v * Gate(t, 0.7, 0.001, 0.1));
    }
    return out;
}

Buffer Bass(double seconds, double hz) {
    Buffer out = Silence(seconds);
    Phase p1, p2;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double v = std::sin(p1.Step(hz)) + 0.25 * std::sin(p2.Step(2 * hz));
        out[i] = static_cast<float>(v * Gate(t, seconds, 0.012, 0.25) * (0.7 + 0.3 * std::exp(-t / 0.2)));
    }
    return out;
}

Buffer MusicLoop() {
    Buffer mix = Silence(kMusicSeconds);
    Buffer arpeggio = Silence(kMusicSeconds);
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = kProgression[bar];
        const double start = bar * 4 * kBeat;
        for (int note : {c.root + 12, c.third + 12, c.fifth + 12}) Mix(mix, Pad(4 * kBeat + 0.6, NoteHz(note)), start, 0.1f, true);
        Mix(mix, Bass(1.6 * kBeat, NoteHz(c.root)), start, 0.3f, true);
        Mix(mix, Bass(1.6 * kBeat, NoteHz(c.root)), start + 2 * kBeat, 0.22f, true);
        const int pattern[] = {c.root + 24, c.third + 24, c.fifth + 24, c.root + 36, c.fifth + 24, c.third + 24, c.fifth + 24, c.third + 24};
        for (int step = 0; step < 8; ++step) {
            float accent = step % 2 == 0 ? 0.2f : 0.14f;
            Mix(arpeggio, Pluck(NoteHz(pattern[step])), start + step * 0.5 * kBeat, accent, true);
        }
    }
    // A dotted-eighth echo on the arpeggio, also circular so its repeats cross the loop point.
    const size_t delay = IndexOf(0.75 * kBeat);
    for (size_t i = 0; i < arpeggio.size(); ++i) {
        size_t n = arpeggio.size();
        mix[i] += arpeggio[i] + 0.3f * arpeggio[(i + n - delay) % n] + 0.12f * arpeggio[(i + n - 2 * delay) % n];
    }
    return mix;
}

// Gusts and whistle pitch vary with periods that divide the loop, so they repeat exactly.
double Gust(double t) {
    return 0.6 + 0.22 * std::sin(kTwoPi * t / 6.0 + 0.7) + 0.12 * std::sin(kTwoPi * t / 2.0 + 2.1) + 0.06 * std::sin(kTwoPi * t / 1.2);
}

Buffer AmbienceWind() {
    const double fade = 1.0;
    const double warmUp = 0.5;  // lets the filters settle before the first kept sample
    Buffer raw = Silence(kWindSeconds + fade + warmUp);
    Rng rng(91);
    Svf rumble, whistle, soften;
    for (size_t i = 0; i < raw.size(); ++i) {
        double t = TimeOf(i) - warmUp;
        double g = Gust(t);
        float noise = soften.Process(rng.Noise(), 3000, 0.6).low;
        float low = rumble.Process(noise, 250 + 200 * g, 0.7).low;
        float high = whistle.Process(noise, 450 + 700 * g, 4.0).band;
        raw[i] = static_cast<float>(g * (0.8 * low + 0.5 * g * high));
    }
    const size_t skip = IndexOf(warmUp), length = IndexOf(kWindSeconds), overlap = IndexOf(fade);
    Buffer loop(raw.begin() + static_cast<long>(skip), raw.begin() + static_cast<long>(skip + length));
    for (size_t i = 0; i < overlap; ++i) {
        // Equal-power cross-fade from the sound past the loop's end into its start.
        double u = static_cast<double>(i) / overlap;
        loop[i] = static_cast<float>(loop[i] * std::sin(0.5 * kPi * u) + raw[skip + length + i] * std::cos(0.5 * kPi * u));
    }
    return loop;
}

}  // namespace

std::vector<Sound> MakeLoops() {
    return {
        {"music_loop", MusicLoop(), 0.6f, true},
        {"ambience_wind", AmbienceWind(), 0.5f, true},
    };
}

}  // namespace synth
