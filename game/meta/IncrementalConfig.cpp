/*
 * Holds one upgrade's level, works out its value and price, and saves it under a key made from its
 * ID. Init loads the level before the other methods can give saved results. Upgrade raises and
 * stores it, then tells the listeners.
 */
#include "game/meta/IncrementalConfig.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/meta/IncrementalManager.h"

namespace game {

namespace {
eng::Prefs* SavedSettings() {
    eng::Engine* e = eng::Engine::Current();
    return e ? &e->prefs : nullptr;
}
}  // namespace

void IncrementalConfig::Init() {
    eng::Prefs* prefs = SavedSettings();
    // Levels only rise, and never past the prices there are (a shortened price list, an edited file).
    _currentLevel = prefs ? std::clamp(prefs->GetInt(kLevelKeyPrefix + ID, 0), 0, RoomLockedLevel()) : 0;
    OnValueChanged.Invoke();
}

float IncrementalConfig::Evaluate(int levelOffset) const {
    // A MinValue of 0 would make every step 0, so the percentage itself becomes the step. With
    // MinValue 2 and 0.1 per level, level 3 gives 2.6.
    const float step = MinValue == 0 ? PercentPerLevel : MinValue * PercentPerLevel;
    return MinValue + step * static_cast<float>(_currentLevel + levelOffset);
}

int IncrementalConfig::UpgradeCost() const {
    if (_currentLevel < 0 || _currentLevel >= static_cast<int>(Prices.size())) return 0;
    return Prices[static_cast<size_t>(_currentLevel)];
}

bool IncrementalConfig::CanUpgrade() const {
    // Past the last price the cost is 0 and any balance would do, so the level is tested too.
    return IncrementalManager::GetMoney() >= UpgradeCost() && _currentLevel < static_cast<int>(Prices.size());
}

void IncrementalConfig::Upgrade() {
    if (AtHighestLevel()) return;
    _currentLevel += 1;
    // Saved before the events, so listeners find the new level in both places.
    if (eng::Prefs* prefs = SavedSettings()) prefs->SetInt(kLevelKeyPrefix + ID, _currentLevel);
    OnValueChanged.Invoke();
    OnLevelUp.Invoke();
}

void IncrementalConfig::ClearSave() {
    if (eng::Prefs* prefs = SavedSettings()) prefs->DeleteKey(kLevelKeyPrefix + ID);
    _currentLevel = 0;
}

}  // namespace game
