// The keys of the chest room. Keys float in some levels; every one collected is counted in the
// saved settings, and once three are held a won level opens the chest room (which uses them
// all). A key shows from the third played level on, two levels after the last one, or one
// level after while exactly one is held. The manager lives in each level and creates the
// chest room panel the first time (the panel itself outlives the level).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "game/core/SingletonMB.h"

class ChestRoomKeysManager : public SingletonMB<ChestRoomKeysManager> {
    ENG_COMPONENT(ChestRoomKeysManager, SingletonMB<ChestRoomKeysManager>)
public:
    static constexpr const char* TOTAL_COLLECTED_KEY = "Tarvex_Total_Collected_Key";
    static constexpr const char* LAST_COLLECTED_KEY_LEVEL = "Tarvex_Last_Collected_Key_Level";

    std::string chestRoomPanel;  // prefab path of the ChestRoomAdapter panel
    int KeysNeededToOpen = 3;
    eng::Event<> OnKeyCollected;

    // The saved values, read and written straight through (no cache).
    int _keysCount() const;
    void _keysCount(int value);
    int _lastCollectedKey() const;
    void _lastCollectedKey(int value);
    int CurrentKeys() const { return _keysCount(); }
    int LevelsToWait() const { return _keysCount() == 1 ? 1 : 2; }

    bool ShouldSpawnKey(int currentLevel) const;
    void ComputeKeyCollected(int currentLevel);
    bool HasEnoughKey() const { return _keysCount() >= KeysNeededToOpen; }
    // Opens the room with enough keys (using them all), else calls onClose at once.
    void TryOpenChestRoom(std::function<void()> onClose, std::function<void()> OnCollectedbest);

    void Awake() override;

    static void Reflect(eng::TypeBuilder<ChestRoomKeysManager>& t) {
        t.Field("chestRoomPanel", &ChestRoomKeysManager::chestRoomPanel).Field("KeysNeededToOpen", &ChestRoomKeysManager::KeysNeededToOpen);
    }

private:
    eng::Prefs& Prefs() const { return gameObject->GetWorld().GetEngine().prefs; }
};
