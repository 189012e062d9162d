// The settings of the simulated leaderboard, kept in data assets: list layout (rows, the
// player's row index, gap), rank climbing (start rank, step bounds, the score that reaches
// rank 1), row colours and medals by rank range, the climb's timings, and the pools of
// pseudonyms and flags the other rows draw from. A range (x, y) holds rank r when x < r <= y.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

struct RankRange {
    ENG_RECORD(RankRange)
    int x = 0, y = 0;
    bool Holds(int rank) const { return x < rank && rank <= y; }
    static void Reflect(eng::TypeBuilder<RankRange>& t) { t.Field("x", &RankRange::x).Field("y", &RankRange::y); }
};

struct LeaderboardBackgroundColors {
    eng::Color backgroundColor{0, 0, 0, 0};
    eng::Color rankBackgroundColor{0, 0, 0, 0};
};

struct LeaderboardRankColorData {
    ENG_RECORD(LeaderboardRankColorData)
    std::vector<RankRange> rankRanges;
    eng::Color backgroundColor{0, 0, 0, 0}, rankBackgroundColor{0, 0, 0, 0};
    eng::Color playerBackgroundColor{0, 0, 0, 0}, playerRankBackgroundColor{0, 0, 0, 0};
    static void Reflect(eng::TypeBuilder<LeaderboardRankColorData>& t) {
        t.Field("rankRanges", &LeaderboardRankColorData::rankRanges)
            .Field("backgroundColor", &LeaderboardRankColorData::backgroundColor)
            .Field("rankBackgroundColor", &LeaderboardRankColorData::rankBackgroundColor)
            .Field("playerBackgroundColor", &LeaderboardRankColorData::playerBackgroundColor)
            .Field("playerRankBackgroundColor", &LeaderboardRankColorData::playerRankBackgroundColor);
    }
};

struct LeaderboardMedalData {
    ENG_RECORD(LeaderboardMedalData)
    std::vector<RankRange> ranges;
    std::string medalSprite;
    static void Reflect(eng::TypeBuilder<LeaderboardMedalData>& t) {
        t.Field("ranges", &LeaderboardMedalData::ranges).Field("medalSprite", &LeaderboardMedalData::medalSprite);
    }
};

struct LeaderboardRankData {
    ENG_RECORD(LeaderboardRankData)
    int playerStartRank = 1000, minRankStep = 1, maxRankStep = 100, maxScore = 100000;
    std::vector<LeaderboardRankColorData> colorDatas;

    LeaderboardBackgroundColors GetBackgroundColorsByRank(int rank, bool isPlayer) const;

    static void Reflect(eng::TypeBuilder<LeaderboardRankData>& t) {
        t.Field("playerStartRank", &LeaderboardRankData::playerStartRank)
            .Field("minRankStep", &LeaderboardRankData::minRankStep)
            .Field("maxRankStep", &LeaderboardRankData::maxRankStep)
            .Field("maxScore", &LeaderboardRankData::maxScore)
            .Field("colorDatas", &LeaderboardRankData::colorDatas);
    }
};

struct LeaderboardData {
    ENG_RECORD(LeaderboardData)
    int slotCount = 7, playerSlotIndex = 3;
    float margin = 10;
    LeaderboardRankData leaderboardRankData;
    std::vector<LeaderboardMedalData> leaderboardMedalDatas;

    // The medal picture of the first record holding the rank; empty for none.
    std::string GetMedalByRank(int rank) const;

    static void Reflect(eng::TypeBuilder<LeaderboardData>& t) {
        t.Field("slotCount", &LeaderboardData::slotCount)
            .Field("playerSlotIndex", &LeaderboardData::playerSlotIndex)
            .Field("margin", &LeaderboardData::margin)
            .Field("LeaderboardRankData", &LeaderboardData::leaderboardRankData)
            .Field("leaderboardMedalDatas", &LeaderboardData::leaderboardMedalDatas);
    }
};

struct LeaderboardAnimationData {
    ENG_RECORD(LeaderboardAnimationData)
    float playerUpScaleDuration = 0.2f, playerUpScaleFactor = 1.1f, playerDownScaleDuration = 0.4f;
    float duration = 4.0f, waitingTime = 2.5f;
    int WaitingTimeInMilliSeconds() const;

    static void Reflect(eng::TypeBuilder<LeaderboardAnimationData>& t) {
        t.Field("playerUpScaleDuration", &LeaderboardAnimationData::playerUpScaleDuration)
            .Field("playerUpScaleFactor", &LeaderboardAnimationData::playerUpScaleFactor)
            .Field("playerDownScaleDuration", &LeaderboardAnimationData::playerDownScaleDuration)
            .Field("duration", &LeaderboardAnimationData::duration)
            .Field("waitingTime", &LeaderboardAnimationData::waitingTime);
    }
};

struct PseudoPool {
    ENG_RECORD(PseudoPool)
    std::vector<std::string> _strings;
    // A name drawn without replacement until one is longer than min and (max = -1 or)
    // shorter than max; empty when none qualifies or the bounds cross.
    std::string GetRandomString(eng::Random& random, int min, int max) const;
    static void Reflect(eng::TypeBuilder<PseudoPool>& t) { t.Field("_strings", &PseudoPool::_strings); }
};

struct FlagPool {
    ENG_RECORD(FlagPool)
    std::vector<std::string> flags;  // pictures
    static void Reflect(eng::TypeBuilder<FlagPool>& t) { t.Field("flags", &FlagPool::flags); }
};

struct RandomizePseudo {
    static std::string GetRandomPseudo(const PseudoPool* pool, int min, int max);
};
struct RandomizeFlag {
    static std::string GetRandomFlagSprite(const FlagPool* pool);
};

// Rounds to the nearest integer, halves to even.
int RoundHalfEven(double v);
