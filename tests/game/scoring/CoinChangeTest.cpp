/*
 * Checks how coin amounts turn into indexes into an ascending list of template values, with no
 * engine or scene. The two lookup rules differ: one steps to the template above the last cheaper
 * one, the other stays on the last affordable one. Award tests run MakeChange and add the result
 * up again through Paid, so they test the exact sum as well as the coin list. The last test chains
 * FlipCoinUnits into GenerateCoinAmount, because a flip coin's value comes from both.
 */
#include "game/scoring/CoinChange.h"
#include "game/scoring/CoinValueGenerator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<CoinAmount> kOneFiveTen = {1, 5, 10};

// Starts from the remainder, which may be negative, then adds the value behind each index. The
// indexes must come from a change made with the same values list.
CoinAmount Paid(const std::vector<CoinAmount>& values, const coins::Change& change) {
    CoinAmount sum = change.remainder;
    for (int k : change.templates) sum += values[static_cast<size_t>(k)];
    return sum;
}

TEST(CoinChange, LevelCoinTakesTheTemplateAboveTheLastCheaperOne) {
    struct Row {
        std::vector<CoinAmount> values;
        CoinAmount amount;
        int index;
    };
    const std::vector<Row> rows = {
        {{1, 5, 10, 50}, 1, 1},    // nothing cheaper than 1: the second template
        {{1, 5, 10, 50}, 2, 1},    // 1 is cheaper: one above it
        {{1, 5, 10, 50}, 5, 1},    // "below", not "at most": 5 does not count
        {{1, 5, 10, 50}, 6, 2},
        {{1, 5, 10, 50}, 11, 3},
        {{1, 5, 10, 50}, 1000, 3},  // clamped to the last
        {{7}, 1, 0},               // a one-entry list is the only use of the first
        {{7}, 100, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(coins::LevelCoinTemplateIndex(r.values, r.amount), r.index) << ToDecimal(r.amount);
    EXPECT_EQ(coins::LevelCoinTemplateIndex({}, 1), -1);
}

TEST(CoinChange, FlipCoinTakesTheLastAffordableTemplate) {
    // Amount 4 stays on the 1 coin because 5 is too dear. Amount 0 is a special case: it picks the
    // last template, not the first.
    const std::vector<std::pair<CoinAmount, int>> rows = {{1, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {1000, 2}, {0, 2}};
    for (const auto& [amount, index] : rows)
        EXPECT_EQ(coins::AffordableTemplateIndex(kOneFiveTen, amount), index) << ToDecimal(amount);
    // Stops at the first larger template even if a later one would fit (the list is ascending).
    EXPECT_EQ(coins::AffordableTemplateIndex({1, 50, 5}, 10), 0);
}

TEST(CoinChange, AwardsPayExactlyWithAtMostTwentyFiveCoins) {
    const coins::Change seven = coins::MakeChange(kOneFiveTen, 7);
    EXPECT_EQ(seven.templates, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(seven.remainder, 0);

    const coins::Change thousand = coins::MakeChange(kOneFiveTen, 1000);
    // 25 coins of 10 pay 250 and the cap stops there, so 750 is left as the remainder.
    EXPECT_EQ(thousand.templates, std::vector<int>(25, 2));
    EXPECT_EQ(thousand.remainder, 750);

    for (const CoinAmount& amount : {CoinAmount(1), CoinAmount(3), CoinAmount(19), CoinAmount(24), CoinAmount(251),
                                    CoinAmount("123456789012345678901234567890")}) {
        const coins::Change c = coins::MakeChange(kOneFiveTen, amount);
        EXPECT_LE(c.templates.size(), 25u) << ToDecimal(amount);
        EXPECT_FALSE(c.templates.empty()) << ToDecimal(amount);
        EXPECT_EQ(Paid(kOneFiveTen, c), amount) << ToDecimal(amount);
    }
}

TEST(CoinChange, AwardSmallerThanEveryTemplateStillPaysExactly) {
    const std::vector<CoinAmount> values = {10, 100};
    const coins::Change c = coins::MakeChange(values, 3);
    // One coin of 10 is still handed out, so the remainder has to be -7 for the sum to come to 3.
    ASSERT_EQ(c.templates, std::vector<int>{0});
    EXPECT_EQ(Paid(values, c), 3);
    EXPECT_TRUE(coins::MakeChange(values, 0).templates.empty());
    EXPECT_TRUE(coins::MakeChange({}, 5).templates.empty());
}

TEST(CoinChange, FlipCoinValuesScaleWithTheLevel) {
    struct Row {
        float multiplier;
        int level;
        CoinAmount value;
    };
    const std::vector<Row> rows = {
        {1, 0, 1}, {1, 1, 1}, {1, 2, 1},  // levels 1 to 3
        {1, 9, 10},                       // 1.1^9 -> 2, times 10 / 2
        {1, 3, 2},                        // 4 / 2
        {2.5f, 0, 1},                     // floor(2.5) / 2 = 1
        {2.5f, 9, 24},                    // floor(25) / 2 = 12, times 2
    };
    for (const Row& r : rows) {
        const int units = coins::FlipCoinUnits(r.multiplier, r.level);
        // At level 0 with multiplier 1 the units are 1 / 2 = 0, yet the value is 1, since zero
        // units pay the bare level factor.
        EXPECT_EQ(CoinValueGenerator::GenerateCoinAmount(units, r.level).coinAmount, r.value)
            << r.multiplier << " at " << r.level;
    }
}

}  // namespace
