// How coin denominations are picked. Coin templates come in ascending order of value, and three
// choices walk them: a level coin takes the template just above the last one worth less than
// the level's amount, a flip coin takes the last template it can afford, and an award around
// the player makes change with at most 25 coins, the last one carrying whatever is left. These
// are plain functions over the templates' values so the rules read (and test) on their own.
#pragma once
#include <vector>

#include "game/core/CoinAmount.h"

namespace coins {

// Index of the template a level coin copies for `amount`; -1 with no templates.
int LevelCoinTemplateIndex(const std::vector<CoinAmount>& values, const CoinAmount& amount);

// Index of the last template worth at most `amount`, stopping at the first larger one; the
// last template when even the first is larger; -1 with no templates.
int AffordableTemplateIndex(const std::vector<CoinAmount>& values, const CoinAmount& amount);

// The coins paid for `amount`: template indices in spawn order plus what the last coin carries
// on top of its own value. Never more than 25 coins.
struct Change {
    std::vector<int> templates;
    CoinAmount remainder = 0;
};
Change MakeChange(const std::vector<CoinAmount>& values, const CoinAmount& amount);

// How many level-scaled units a flip coin is worth for a message's multiplier at level L.
int FlipCoinUnits(float coinsMultiplier, int levelCounter);

}  // namespace coins
