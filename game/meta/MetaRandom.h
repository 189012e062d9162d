// The random draws of the meta rooms (chest order, dice, pseudonyms and flags) come from a
// stream of their own, seeded from the run's seed: a visit to a room never shifts the draws
// the levels make, so a level plays the same with or without the rooms around it.
#pragma once
#include "engine/core/Engine.h"
#include "game/core/GameStatics.h"

namespace meta {

inline eng::Random& MetaRandom() {
    struct Stream {
        bool seeded = false;
        eng::Random random;
    };
    Stream& s = GameStatics::Get<Stream>();
    if (!s.seeded) {
        eng::Engine* engine = eng::Engine::Current();
        s.random.Seed((engine ? engine->config.seed : 1) ^ 0x6d657461726f6f6dULL);
        s.seeded = true;
    }
    return s.random;
}

}  // namespace meta
