// Small building blocks for synthesising sounds offline: a seeded noise source, envelopes,
// oscillators with sweeping pitch and a state-variable filter. Everything is deterministic, so the
// same build always writes byte-identical files.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

inline Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(seconds * kRate + 0.5), 0.0f); }
inline double TimeOf(size_t index) { return static_cast<double>(index) / kRate; }
inline size_t IndexOf(double seconds) { return static_cast<size_t>(seconds * kRate + 0.5); }

// xorshift64*: fast, seedable, good enough for audio noise.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    double Uniform() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    float Noise() { return static_cast<float>(2.0 * Uniform() - 1.0); }

private:
    uint64_t state;
};

// Rises smoothly over `attack` seconds, then decays exponentially with time constant `decay`.
inline double Percussive(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) {
        double s = std::sin(0.5 * kPi * t / attack);
        return s * s;
    }
    return std::exp(-(t - attack) / decay);
}

// Smooth rise over `attack`, hold, smooth fall over `release`, for a note `length` long.
inline double Gate(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    auto smooth = [](double x) { return x * x * (3 - 2 * x); };
    double a = t < attack ? smooth(t / attack) : 1.0;
    double r = t > length - release ? smooth((length - t) / release) : 1.0;
    return a * r;
}

inline double Lerp(double a, double b, double u) { return a + (b - a) * u; }
// Exponential glide between two frequencies, as the ear hears a pitch slide.
inline double Glide(double from, double to, double u) { return from * std::pow(to / from, u); }
inline double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Accumulates phase so a pitch that changes every sample stays continuous.
class Phase {
public:
    double Step(double hz) {
        double current = phase;
        phase = std::fmod(phase + kTwoPi * hz / kRate, kTwoPi);
        return current;
    }

private:
    double phase = 0;
};

// Zavalishin's topology-preserving state-variable filter: stays stable with per-sample cutoff changes.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out Process(float in, double cutoffHz, double q) {
        double g = std::tan(kPi * std::fmin(cutoffHz, 0.45 * kRate) / kRate);
        double k = 1.0 / q;
        double a1 = 1.0 / (1.0 + g * (g + k));
        double a2 = g * a1;
        double a3 = g * a2;
        double v3 = in - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k * v1 - v2)};
    }

private:
    double ic1 = 0, ic2 = 0;
};

// Adds `source` into `target` starting at `offset` seconds, wrapping past the end when `wrap`.
inline void Mix(Buffer& target, const Buffer& source, double offset, float gain = 1.0f, bool wrap = false) {
    size_t start = IndexOf(offset);
    for (size_t i = 0; i < source.size(); ++i) {
        size_t at = start + i;
        if (at >= target.size()) {
            if (!wrap) break;
            at %= target.size();
        }
        target[at] += gain * source[i];
    }
}

}  // namespace synth
