/*
 * Keeps the chest room keys in the saved settings, decides which levels may show one and trades a
 * full set for an opening of the panel. ComputeKeyCollected writes the level and the count that
 * ShouldSpawnKey and TryOpenChestRoom read later. Awake lets one manager live and creates the
 * panel when none exists yet.
 */
#include "game/meta/ChestRoomKeysManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "game/meta/ChestRoomAdapter.h"

int ChestRoomKeysManager::_keysCount() const { return Prefs().GetInt(TOTAL_COLLECTED_KEY, 0); }
void ChestRoomKeysManager::_keysCount(int value) { Prefs().SetInt(TOTAL_COLLECTED_KEY, value); }
int ChestRoomKeysManager::_lastCollectedKey() const { return Prefs().GetInt(LAST_COLLECTED_KEY_LEVEL, 0); }
void ChestRoomKeysManager::_lastCollectedKey(int value) { Prefs().SetInt(LAST_COLLECTED_KEY_LEVEL, value); }

void ChestRoomKeysManager::Awake() {
    if (Instance() != this) {
        gameObject->GetWorld().Destroy(gameObject);
        return;
    }
    // The panel outlives the level that made it; later levels find it already there.
    if (!ChestRoomAdapter::Instance() && !chestRoomPanel.empty())
        eng::InstantiatePrefab(gameObject->GetWorld().GetEngine(), chestRoomPanel);
}

// With nothing saved the wait alone would allow level 2, so the first test holds keys back until
// 3. A key taken at 3 makes the count 1 and allows level 4; one taken there makes it 2 and allows
// level 6.
bool ChestRoomKeysManager::ShouldSpawnKey(int currentLevel) const {
    if (currentLevel < 3) return false;
    return currentLevel >= _lastCollectedKey() + LevelsToWait();
}

void ChestRoomKeysManager::ComputeKeyCollected(int currentLevel) {
    _lastCollectedKey(currentLevel);
    _keysCount(_keysCount() + 1);
    gameObject->GetWorld().GetEngine().trace.Emit("key", {{"count", _keysCount()}});
    OnKeyCollected.Invoke();
}

void ChestRoomKeysManager::TryOpenChestRoom(std::function<void()> onClose, std::function<void()> OnCollectedbest) {
    ChestRoomAdapter* room = ChestRoomAdapter::Instance();
    if (_keysCount() < KeysNeededToOpen || !room) {
        if (onClose) onClose();
        return;
    }
    // Keys above the needed number are dropped too, not carried over to the next room.
    _keysCount(0);
    room->Show(
        [onClose = std::move(onClose)] {
            if (onClose) onClose();
        },
        std::move(OnCollectedbest));
}
