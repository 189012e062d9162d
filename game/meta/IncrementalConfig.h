// One upgrade of the "Incremental" cohort, a shared data asset: its saved level, the price of
// each next level and a linear value curve. Every user of the asset in an engine sees the same
// level, as the win screen, the booster and the offline earnings all read it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace game {

struct IncrementalConfig {
    ENG_RECORD(IncrementalConfig)
    std::string ID;     // its level is saved under "TarvexIncrementalLevel" + ID
    std::string Text;   // the button's title
    std::string Icon;   // sprite asset path
    std::vector<int> Prices;  // the price of going from level i to i + 1
    float MinValue = 0;
    float PercentPerLevel = 0;
    int _currentLevel = 0;

    eng::Event<> OnValueChanged;  // the level was loaded or raised
    eng::Event<> OnLevelUp;       // the level was raised

    static constexpr const char* kLevelKeyPrefix = "TarvexIncrementalLevel";

    int CurrentLevel() const { return _currentLevel; }
    int MaxLevel() const { return static_cast<int>(Prices.size()) + 1; }
    int RoomLockedLevel() const { return static_cast<int>(Prices.size()); }  // the highest reachable level
    bool AtHighestLevel() const { return _currentLevel >= RoomLockedLevel(); }

    void Init();
    float Evaluate(int levelOffset) const;
    int UpgradeCost() const;
    bool CanUpgrade() const;
    void Upgrade();
    void ClearSave();

    static void Reflect(eng::TypeBuilder<IncrementalConfig>& t) {
        t.Field("ID", &IncrementalConfig::ID)
            .Field("Text", &IncrementalConfig::Text)
            .Field("Icon", &IncrementalConfig::Icon)
            .Field("Prices", &IncrementalConfig::Prices)
            .Field("MinValue", &IncrementalConfig::MinValue)
            .Field("PercentPerLevel", &IncrementalConfig::PercentPerLevel);
    }
};

}  // namespace game
