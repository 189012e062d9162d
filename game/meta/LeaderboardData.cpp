/*
 * Answers lookups on the leaderboard's settings: colours and medals by rank, and random names and
 * flags for the simulated rows. Where nothing fits, the result is a default or empty value, not an
 * error.
 */
#include "game/meta/LeaderboardData.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/meta/MetaRandom.h"

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4. The result must
// fit an int.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The first matching range wins, so the order of the records matters where ranges overlap. A range
// (0, 3) covers ranks 1 to 3; a rank outside all ranges gets fully transparent colours.
LeaderboardBackgroundColors LeaderboardRankData::GetBackgroundColorsByRank(int rank, bool isPlayer) const {
    for (const auto& c : colorDatas)
        for (const RankRange& r : c.rankRanges)
            if (r.Holds(rank))
                return isPlayer ? LeaderboardBackgroundColors{c.playerBackgroundColor, c.playerRankBackgroundColor}
                                : LeaderboardBackgroundColors{c.backgroundColor, c.rankBackgroundColor};
    return {};
}

std::string LeaderboardData::GetMedalByRank(int rank) const {
    for (const auto& m : leaderboardMedalDatas)
        for (const RankRange& r : m.ranges)
            if (r.Holds(rank)) return m.medalSprite;
    return {};
}

int LeaderboardAnimationData::WaitingTimeInMilliSeconds() const { return RoundHalfEven(static_cast<double>(waitingTime) * 1000); }

// Both bounds are exclusive and count bytes, not characters: min 1 and max 5 accept lengths 2 to
// 4. Equal bounds pass the first check but match nothing.
std::string PseudoPool::GetRandomString(eng::Random& random, int min, int max) const {
    if (max != -1 && max < min) {
        eng::Log::Warning("Error string size asked with min:" + std::to_string(min) + " max:" + std::to_string(max) + " return empty");
        return {};
    }
    std::vector<const std::string*> left;
    for (const std::string& s : _strings) left.push_back(&s);
    while (!left.empty()) {
        const size_t i = static_cast<size_t>(random.Range(0, static_cast<int>(left.size())));
        const std::string& s = *left[i];
        const int len = static_cast<int>(s.size());
        if (len > min && (max == -1 || len < max)) return s;
        // Dropping each rejected entry ends the loop after at most one draw per string.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
    }
    eng::Log::Info("No string selection found with min:" + std::to_string(min) + " max:" + std::to_string(max) + " return empty");
    return {};
}

std::string RandomizePseudo::GetRandomPseudo(const PseudoPool* pool, int min, int max) {
    if (!pool || pool->_strings.empty()) return {};
    return pool->GetRandomString(meta::MetaRandom(), min, max);
}

// A missing or empty pool returns before the shared random generator is used.
std::string RandomizeFlag::GetRandomFlagSprite(const FlagPool* pool) {
    if (!pool || pool->flags.empty()) return {};
    return pool->flags[static_cast<size_t>(meta::MetaRandom().Range(0, static_cast<int>(pool->flags.size())))];
}
