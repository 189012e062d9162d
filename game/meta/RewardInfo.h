// One chest's content in the chest room: coins (Amount) or the best reward (Amount 1), with the
// picture and text the opened chest shows.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "game/core/CoinAmount.h"

struct RewardInfo {
    ENG_RECORD(RewardInfo)
    std::string Sprite;
    int Amount = 0;
    std::string AmountString;
    CoinAmount ActualAmount = 0;
    // Set on the copy that stands for the best reward in one opening's list; not level data.
    bool isBestReward = false;

    static void Reflect(eng::TypeBuilder<RewardInfo>& t) {
        t.Field("Sprite", &RewardInfo::Sprite)
            .Field("Amount", &RewardInfo::Amount)
            .Field("AmountString", &RewardInfo::AmountString)
            .Field("ActualAmount", &RewardInfo::ActualAmount);
    }
};
