// Level flow: which scene is played. Two saved counters drive it: the index of the current
// level scene in `levels` and the count of levels played (the "fake" counter) from which the
// shown level number (fake + 1), reward scaling and the race cadence derive. For players in the
// RaceLevel cohort every fifth shown level is the race scene instead. After the last entry play
// continues at levels[4]: the first four are played once. One instance survives scene loads,
// reached as LevelManager::instance().
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

class LevelManager : public eng::Component {
    ENG_COMPONENT(LevelManager, eng::Component)
public:
    std::vector<std::string> levels;
    std::string RaceLevel;
    int currentLevelCounterID = 0;
    int fakeLevelCounter = 0;
    bool onTutorialLevel = false;

    static LevelManager* instance();

    std::shared_ptr<eng::AsyncOperation> LoadLastLevelAsync();
    std::shared_ptr<eng::AsyncOperation> LoadCustomScene(const std::string& sceneName);
    // Opens one scene by name from the boot screen, the way a level designer starts a level: a
    // scene of `levels` becomes the current level, with both counters set as the developer's
    // level jump sets them, so the flow goes on from there; any other scene loads as it is.
    std::shared_ptr<eng::AsyncOperation> LoadNamedSceneAsync(const std::string& sceneName);
    void LoadLastLevel();
    void LoadNextLevel();
    void LevelCompleted();
    void LoadPreviousLevel();
    void LoadLevelAtIdx(int idx);
    void RestartLevel();
    void ShowTutorial();
    void LevelChanged(int value);
    void LoadRandomNextLevel() {}

    // The race scene replaces the level now due.
    bool RaceRuleHolds() const;
    // The scene the counters name now, by the race rule (empty when `levels` is empty).
    std::string SceneDueByRaceRule() const;

    // Steps of a level change owned by later subsystems, installed by their registration: clear
    // the flip controller's reachedEnd, zero the win screen's earned coins.
    static inline std::function<void()> clearReachedEnd;
    static inline std::function<void()> zeroEarnedCoins;

    // The most levels a player can have completed. A saved counter past it (a damaged or
    // edited save) is held here: rewards grow as 1.1 to the power of the counter, and beyond
    // this the coin maths would run for minutes and the balance outgrow any screen.
    static constexpr int kMaxLevelCounter = 99999;

    static constexpr const char* kCurrentKey = "CurrentLevelCounterID";
    static constexpr const char* kFakeKey = "FakeCurrentLevelCounterID";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(eng::TypeBuilder<LevelManager>& t) {
        t.Field("levels", &LevelManager::levels)
            .Field("RaceLevel", &LevelManager::RaceLevel)
            .Method("LoadLastLevel", &LevelManager::LoadLastLevel)
            .Method("LoadNextLevel", &LevelManager::LoadNextLevel)
            .Method("LoadPreviousLevel", &LevelManager::LoadPreviousLevel)
            .Method("RestartLevel", &LevelManager::RestartLevel)
            .Method("ShowTutorial", &LevelManager::ShowTutorial)
            .Method("LoadRandomNextLevel", &LevelManager::LoadRandomNextLevel);
    }

private:
    void ReadCounters();
    void SaveCounters();
    void ResetLevelState();  // reachedEnd, earned coins, player data
    // A saved index outside `levels` is brought back in by the wrap rule (start-up only).
    void KeepIndexInRange();
    eng::Engine& Engine() const { return gameObject->GetWorld().GetEngine(); }
    int editorToken = 0;
    bool isInstance = false;
};
