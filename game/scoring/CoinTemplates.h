// The coin templates of a level are prefab assets listed by path (GameCore's coinPrefabs and
// rewardCoinPrefabs). Choosing a denomination needs each template's value and look, so every
// path is instantiated once, asleep, under a hidden holder object of the scene, and read from
// there: its Coin answers GetCoinValue() exactly as a live coin would, and a level coin copies
// its mesh and pose from it. The holder goes with the scene; the next scene builds its own.
#pragma once
#include <string>
#include <vector>

#include "game/core/CoinAmount.h"

class Coin;

namespace coins {

// The sleeping template coin of a prefab path, or nullptr (logged) when the prefab has no Coin.
Coin* TemplateCoin(const std::string& prefabPath);

// The values of the templates in list order (0 for a path that does not load).
void TemplateValues(const std::vector<std::string>& prefabPaths, std::vector<CoinAmount>& out);

}  // namespace coins
