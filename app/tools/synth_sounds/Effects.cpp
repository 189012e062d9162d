// Recipes for the one-shot effects. Pickups are bright and tonal, impacts are low and noisy, so
// the two families never mask each other during a busy landing.
#include <initializer_list>

#include "SoundBank.h"

namespace synth {
namespace {

struct Partial {
    double ratio;
    double amplitude;
    double decayScale = 1.0;  // higher partials die faster, as in struck objects
};

// Ramps the last few milliseconds down so a layer that still rings is cut without a click.
double EndFade(double t, double seconds) { return std::fmin(1.0, (seconds - t) / 0.008); }

// A struck or plucked tone: partials over a pitch that glides from `from` to `to` Hz.
Buffer Tone(double seconds, double from, double to, std::initializer_list<Partial> partials, double attack, double decay) {
    Buffer out = Silence(seconds);
    std::vector<Phase> phases(partials.size());
    for (size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double hz = Glide(from, to, t / seconds);
        double sum = 0;
        size_t p = 0;
        for (const Partial& partial : partials) {
            double env = Percussive(t, attack, decay * partial.decayScale);
            if (hz * partial.ratio < 0.45 * kRate) sum += partial.amplitude * env * std::sin(phases[p].Step(hz * partial.ratio));
            ++p;
        }
        out[i] = static_cast<float>(sum * EndFade(t, seconds));
    }
    return out;
}

enum class Band { Low, Band, High };

// Filtered noise whose cutoff glides from `from` to `to` Hz, shaped by a percussive envelope.
Buffer Noise(double seconds, uint64_t seed, double from, double to, double q, Band band, double attack, double decay) {
    Buffer out = Silence(seconds);
    Rng rng(seed);
    Svf filter;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        Svf::Out f = filter.Process(rng.Noise(), Glide(from, to, t / seconds), q);
        float v = band == Band::Low ? f.low : band == Band::Band ? f.band : f.high;
        out[i] = static_cast<float>(v * Percussive(t, attack, decay) * EndFade(t, seconds));
    }
    return out;
}

const std::initializer_list<Partial> kCoinPartials = {{1, 1}, {2, 0.25, 0.6}, {3, 0.12, 0.4}};
const std::initializer_list<Partial> kBellPartials = {{1, 1}, {2.01, 0.4, 0.7}, {3.98, 0.18, 0.45}, {5.43, 0.08, 0.3}};

Buffer Coin() {
    // Two quick steps up a fourth: the second note carries the ring.
    Buffer out = Silence(0.28);
    Mix(out, Tone(0.07, NoteHz(83), NoteHz(83), kCoinPartials, 0.002, 0.05), 0.0, 0.8f);
    Mix(out, Tone(0.21, NoteHz(88), NoteHz(88), kCoinPartials, 0.002, 0.07), 0.06);
    return out;
}

Buffer Collect() {
    Buffer out = Silence(0.35);
    const int notes[] = {84, 88, 91};  // C E G, an octave above the coin
    for (int i = 0; i < 3; ++i) Mix(out, Tone(0.35 - 0.05 * i, NoteHz(notes[i]), NoteHz(notes[i]), kBellPartials, 0.003, 0.08), 0.05 * i, 0.7f);
    return out;
}

Buffer FlipWhoosh() {
    Buffer out = Silence(0.45);
    Rng rng(11);
    Svf a, b;
    for (size_t i = 0; i < out.size(); ++i) {
        double u = TimeOf(i) / 0.45;
        double swell = std::sin(kPi * u);
        swell *= swell;
        // Cutoff rises as the air rushes past and falls as it leaves.
        double cutoff = 350 + 2200 * std::sin(kPi * std::pow(u, 0.8));
        float n = rng.Noise();
        out[i] = static_cast<float>((a.Process(n, cutoff, 1.6).band + 0.4 * b.Process(n, cutoff * 2.1, 2.5).band) * swell);
    }
    return out;
}

Buffer Landing() {
    Buffer out = Tone(0.35, 130, 45, {{1, 1}, {1.5, 0.2, 0.5}}, 0.003, 0.09);
    Mix(out, Noise(0.2, 21, 900, 250, 0.8, Band::Low, 0.002, 0.04), 0.0, 0.9f);
    return out;
}

Buffer Combo() {
    Buffer out = Silence(0.5);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Mix(out, Tone(0.5 - 0.06 * i, NoteHz(notes[i]), NoteHz(notes[i]), {{1, 1}, {2, 0.45, 0.6}, {3, 0.25, 0.4}, {4, 0.12, 0.3}}, 0.004, 0.12),
            0.06 * i, 0.55f);
    }
    return out;
}

Buffer Click() {
    Buffer out = Tone(0.04, 2400, 1800, {{1, 1}, {1.7, 0.3}}, 0.0008, 0.008);
    Mix(out, Noise(0.02, 31, 5000, 3000, 0.7, Band::High, 0.0005, 0.004), 0.0, 0.5f);
    return out;
}

Buffer Buy() {
    Buffer out = Silence(0.4);
    Mix(out, Noise(0.05, 41, 3500, 2500, 1.2, Band::Band, 0.001, 0.012), 0.0, 1.2f);  // the drawer's "ka"
    Mix(out, Tone(0.12, NoteHz(79), NoteHz(79), kBellPartials, 0.002, 0.06), 0.03, 0.7f);
    Mix(out, Tone(0.32, NoteHz(84), NoteHz(84), kBellPartials, 0.002, 0.12), 0.09);
    return out;
}

Buffer Unlock() {
    Buffer out = Silence(0.6);
    const int notes[] = {72, 79, 84, 88};
    for (int i = 0; i < 4; ++i) Mix(out, Tone(0.6 - 0.07 * i, NoteHz(notes[i]), NoteHz(notes[i]), kBellPartials, 0.004, 0.15), 0.07 * i, 0.6f);
    // A thin shimmer on top that flutters as it fades.
    Buffer shimmer = Silence(0.45);
    Phase p;
    for (size_t i = 0; i < shimmer.size(); ++i) {
        double t = TimeOf(i);
        shimmer[i] = static_cast<float>(std::sin(p.Step(NoteHz(96))) * Gate(t, 0.45, 0.1, 0.3) * (0.6 + 0.4 * std::sin(kTwoPi * 18 * t)));
    }
    Mix(out, shimmer, 0.15, 0.15f);
    return out;
}

// A soft square-ish brass note: odd partials with vibrato, for the fanfares.
Buffer Horn(double seconds, double hz, double vibrato) {
    Buffer out = Silence(seconds);
    Phase phase;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double f = hz * (1 + vibrato * std::sin(kTwoPi * 5.5 * t) * std::fmin(1, t / 0.3));
        double ph = phase.Step(f);
        double v = std::sin(ph) + 0.3 * std::sin(3 * ph) + 0.12 * std::sin(5 * ph) + 0.3 * std::sin(2 * ph);
        out[i] = static_cast<float>(v * Gate(t, seconds, 0.015, std::fmin(0.25, seconds / 2)));
    }
    return out;
}

Buffer Victory() {
    Buffer out = Silence(1.1);
    const int run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) Mix(out, Horn(0.13, NoteHz(run[i]), 0), 0.12 * i, 0.6f);
    for (int note : {84, 79, 76, 72}) Mix(out, Horn(0.74, NoteHz(note), note == 84 ? 0.006 : 0.0), 0.36, note == 84 ? 0.6f : 0.25f);
    Mix(out, Tone(0.7, NoteHz(96), NoteHz(96), kBellPartials, 0.003, 0.2), 0.36, 0.15f);
    return out;
}

Buffer Lose() {
    Buffer out = Silence(0.85);
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) Mix(out, Horn(0.2, NoteHz(notes[i]), 0.0), 0.2 * i, 0.5f);
    // The last note sags down as if the air ran out.
    Buffer last = Silence(0.25);
    Phase phase;
    for (size_t i = 0; i < last.size(); ++i) {
        double t = TimeOf(i);
        double ph = phase.Step(Glide(NoteHz(64), NoteHz(58), t / 0.25));
        last[i] = static_cast<float>((std::sin(ph) + 0.25 * std::sin(2 * ph) + 0.1 * std::sin(3 * ph)) * Gate(t, 0.25, 0.015, 0.15));
    }
    Mix(out, last, 0.6, 0.5f);
    return out;
}

Buffer Glass() {
    Buffer out = Noise(0.6, 51, 7000, 4000, 0.9, Band::High, 0.0008, 0.03);
    Rng rng(52);
    // Shards: short, high, inharmonic pings scattered over the first third of a second.
    for (int i = 0; i < 14; ++i) {
        double hz = rng.Range(2200, 6500);
        double at = rng.Range(0.0, 0.3) * rng.Uniform();
        Mix(out, Tone(0.3, hz, hz * 0.98, {{1, 1}, {2.32, 0.4, 0.5}}, 0.0008, rng.Range(0.02, 0.08)), at, static_cast<float>(rng.Range(0.15, 0.4)));
    }
    return out;
}

Buffer SpawnCoins() {
    Buffer out = Silence(0.6);
    Rng rng(61);
    const int pentatonic[] = {84, 86, 88, 91, 93, 96};
    for (int i = 0; i < 10; ++i) {
        double hz = NoteHz(pentatonic[rng.Next() % 6]);
        Mix(out, Tone(0.18, hz, hz, kCoinPartials, 0.002, 0.045), 0.045 * i + rng.Range(0, 0.02), static_cast<float>(rng.Range(0.35, 0.6)));
    }
    return out;
}

Buffer ImpactSoft() {
    Buffer out = Tone(0.25, 190, 95, {{1, 1}, {2.1, 0.15, 0.4}}, 0.004, 0.05);
    Mix(out, Noise(0.12, 71, 700, 300, 0.7, Band::Low, 0.002, 0.025), 0.0, 0.6f);
    return out;
}

Buffer ImpactHard() {
    Buffer out = Tone(0.4, 95, 38, {{1, 1}, {1.48, 0.3, 0.6}}, 0.002, 0.1);
    Mix(out, Noise(0.25, 81, 2200, 600, 1.1, Band::Band, 0.0008, 0.035), 0.0, 2.0f);  // the crunch
    Mix(out, Tone(0.2, 410, 380, {{1, 1}, {2.76, 0.5, 0.5}, {5.4, 0.25, 0.3}}, 0.001, 0.03), 0.0, 0.35f);  // the knock
    return out;
}

}  // namespace

std::vector<Sound> MakeEffects() {
    return {
        {"coin", Coin(), 0.8f},          {"collect", Collect(), 0.8f},       {"flip_whoosh", FlipWhoosh(), 0.7f},
        {"landing", Landing(), 0.89f},   {"combo", Combo(), 0.8f},           {"click", Click(), 0.6f},
        {"buy", Buy(), 0.8f},            {"unlock", Unlock(), 0.8f},         {"victory", Victory(), 0.75f},
        {"lose", Lose(), 0.6f},          {"glass", Glass(), 0.8f},           {"spawn_coins", SpawnCoins(), 0.75f},
        {"impact_soft", ImpactSoft(), 0.7f}, {"impact_hard", ImpactHard(), 0.89f},
    };
}

}  // namespace synth
