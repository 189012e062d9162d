// The engine's seeded random source. Every random draw of the game goes through it, so a run is
// a pure function of its seed and input. The generator (xoshiro128**) and the conversions are
// our own, so sequences do not depend on the standard library's distributions.
#pragma once
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    float Value();                          // [0, 1)
    float Range(float minInclusive, float maxInclusive);
    int Range(int minInclusive, int maxExclusive);  // returns min when the range is empty

private:
    uint32_t s[4];
};

}  // namespace eng
