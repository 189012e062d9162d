#include "game/scoring/CoinChange.h"

#include <algorithm>
#include <cmath>

namespace coins {

int LevelCoinTemplateIndex(const std::vector<CoinAmount>& values, const CoinAmount& amount) {
    if (values.empty()) return -1;
    int c = 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] < amount) c = static_cast<int>(i);
    // One step up from the last cheaper template: the first template only ever serves a
    // one-entry list, and an amount no template undercuts gets the second.
    return std::min(c + 1, static_cast<int>(values.size()) - 1);
}

int AffordableTemplateIndex(const std::vector<CoinAmount>& values, const CoinAmount& amount) {
    int k = static_cast<int>(values.size()) - 1;
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] > amount) break;
        k = static_cast<int>(i);
    }
    return k;
}

Change MakeChange(const std::vector<CoinAmount>& values, const CoinAmount& amount) {
    Change change;
    if (values.empty() || amount <= 0) return change;
    int k = AffordableTemplateIndex(values, amount);
    const int passes = amount < 25 ? static_cast<int>(amount.get_si()) : 25;
    CoinAmount remaining = amount;
    for (int pass = 0; pass < passes && remaining > 0; ++pass) {
        if (remaining >= values[static_cast<size_t>(k)]) {
            change.templates.push_back(k);
            remaining -= values[static_cast<size_t>(k)];
            continue;
        }
        // A pass that steps down pays nothing but still counts toward the limit.
        int lower = -1;
        for (int j = k - 1; j >= 0; --j)
            if (values[static_cast<size_t>(j)] <= remaining) {
                lower = j;
                break;
            }
        if (lower < 0) break;  // nothing small enough: the last coin carries the rest
        k = lower;
    }
    if (change.templates.empty()) {
        // Even the smallest template is worth more than the award: one coin of it pays exactly.
        change.templates.push_back(0);
        change.remainder = amount - values[0];
        return change;
    }
    change.remainder = remaining;
    return change;
}

int FlipCoinUnits(float coinsMultiplier, int levelCounter) {
    const float x = coinsMultiplier * static_cast<float>(levelCounter + 1);
    const int n = static_cast<int>(std::floor(x)) / 2;
    return n < 2 ? 1 : n;
}

}  // namespace coins
