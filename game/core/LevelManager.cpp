/*
 * Decides which level scene is played next and remembers it between runs. Two saved counters drive
 * this: currentLevelCounterID indexes `levels` and wraps after the end, while fakeLevelCounter is
 * the progress figure, which keeps growing and sets the race cadence. Most load methods update or
 * re-read the counters, bring the index into range and then ask SceneDueByRaceRule for the scene.
 * The single instance also takes level picks from the editor registry and reports the progress
 * figure back to it.
 */
#include "game/core/LevelManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/ABTests.h"
#include "game/core/DataManager.h"
#include "game/core/EditorRegistry.h"
#include "game/core/GameStatics.h"
#include "game/core/Utils.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/Halyard.h"

namespace {
struct LevelManagerState {
    eng::Handle<LevelManager> instance;
};
constexpr int kWrapIndex = 4;  // after the last level, play goes on at the fifth
}  // namespace

LevelManager* LevelManager::instance() {
    // Checked first because GameStatics::Get throws when no engine is running.
    if (!eng::Engine::Current()) return nullptr;
    return GameStatics::Get<LevelManagerState>().instance.Get();
}

namespace {
// Held to ±kMaxLevelCounter: the index may still lie outside `levels` (the wrap rule brings it
// back) and the fake counter may be negative, as jumping to level 0 or below sets it.
int SavedCounter(eng::Prefs& prefs, const char* key) {
    const int limit = LevelManager::kMaxLevelCounter;
    int saved = prefs.GetInt(key);
    int held = std::clamp(saved, -limit, limit);
    if (held != saved) {
        eng::Log::Warning("saved " + std::string(key) + " " + std::to_string(saved) + " is outside -" + std::to_string(limit) + ".." +
                          std::to_string(limit) + ", using " + std::to_string(held));
        // The corrected value is written back, so the next read finds it in range and does not
        // warn again.
        prefs.SetInt(key, held);
    }
    return held;
}
}  // namespace

void LevelManager::ReadCounters() {
    currentLevelCounterID = SavedCounter(Engine().prefs, kCurrentKey);
    fakeLevelCounter = SavedCounter(Engine().prefs, kFakeKey);
}

void LevelManager::SaveCounters() {
    Engine().prefs.SetInt(kCurrentKey, currentLevelCounterID);
    Engine().prefs.SetInt(kFakeKey, fakeLevelCounter);
}

void LevelManager::Awake() {
    onTutorialLevel = false;
    ReadCounters();
    // Detached from its parent before the instance is kept across scene loads.
    transform().SetParent(nullptr, true);
    LevelManagerState& s = GameStatics::Get<LevelManagerState>();
    // A second manager destroys itself here, before it can subscribe to the editor or replace the
    // live instance.
    if (LevelManager* live = s.instance.Get(); live && live != this) {
        gameObject->GetWorld().Destroy(gameObject);
        return;
    }
    s.instance = this;
    isInstance = true;
    gameObject->GetWorld().DontDestroyOnLoad(gameObject);
    LevelsEvents& editor = LevelsEvents::Get();
    // The listener captures a bare `this`, so OnDestroy has to unsubscribe it before the object
    // goes away.
    editorToken = editor.OnLevelChange.Subscribe([this](int value) { LevelChanged(value); });
    editor.CurrentLevel = fakeLevelCounter;
}

void LevelManager::Start() {
    if (!isInstance) return;
    // Initialisation may finish after this object is destroyed; the handle then yields null and
    // the callback does nothing.
    eng::Handle<LevelManager> self(this);
    Halyard::SubscribeOnInitFinishedEvent([self](bool) {
        LevelManager* lm = self.Get();
        if (!lm) return;
        if (lm->Engine().app.platform != eng::Platform::Android) AdsManager::SetInterstitialAdsDisplayConditions(45, 45, 3, 45, 45, 45.0);
    });
}

void LevelManager::OnDestroy() {
    if (editorToken) LevelsEvents::Get().OnLevelChange.Unsubscribe(editorToken);
    editorToken = 0;
}

// Holds at fake counters 4, 9, 14 and so on, for players in the RaceLevel cohort. The cadence is
// tested first, so the cohort is asked for only at those values.
bool LevelManager::RaceRuleHolds() const { return (fakeLevelCounter + 1) % 5 == 0 && ABTestIs(ABTests::RaceLevel); }

// With 10 levels an index of 10 becomes 4; with 3 levels an index of 3 becomes 2, since the wrap
// target is capped at the last level. A negative index becomes 0. The fake counter is left alone,
// and with no levels nothing changes.
void LevelManager::KeepIndexInRange() {
    int count = static_cast<int>(levels.size());
    if (count == 0) return;
    if (currentLevelCounterID >= count) {
        currentLevelCounterID = std::min(kWrapIndex, count - 1);
        Engine().prefs.SetInt(kCurrentKey, currentLevelCounterID);
    } else if (currentLevelCounterID < 0) {
        currentLevelCounterID = 0;
        Engine().prefs.SetInt(kCurrentKey, currentLevelCounterID);
    }
}

// The race takes the place of the due level without moving the index. Otherwise the index is
// clamped for the lookup only, and an empty result means there is nothing to load.
std::string LevelManager::SceneDueByRaceRule() const {
    if (RaceRuleHolds() && !RaceLevel.empty()) return RaceLevel;
    if (levels.empty()) return {};
    return levels[static_cast<size_t>(std::clamp(currentLevelCounterID, 0, static_cast<int>(levels.size()) - 1))];
}

// The saved counters replace those in memory before the scene is chosen.
std::shared_ptr<eng::AsyncOperation> LevelManager::LoadLastLevelAsync() {
    ReadCounters();
    KeepIndexInRange();
    std::string scene = SceneDueByRaceRule();
    if (scene.empty()) eng::Log::Error("LevelManager: no level scenes listed");
    return Engine().scenes.LoadSceneAsync(scene);
}

std::shared_ptr<eng::AsyncOperation> LevelManager::LoadCustomScene(const std::string& sceneName) {
    ReadCounters();
    return Engine().scenes.LoadSceneAsync(sceneName);
}

// A listed scene becomes the current level: choosing levels[3] sets both counters to 3, and the
// race rule is not consulted. A scene outside the list loads without changing the saved progress.
std::shared_ptr<eng::AsyncOperation> LevelManager::LoadNamedSceneAsync(const std::string& sceneName) {
    auto it = std::find(levels.begin(), levels.end(), sceneName);
    if (it == levels.end()) return LoadCustomScene(sceneName);
    currentLevelCounterID = static_cast<int>(it - levels.begin());
    fakeLevelCounter = currentLevelCounterID;
    SaveCounters();
    LevelsEvents::Get().CurrentLevel = fakeLevelCounter;
    return Engine().scenes.LoadSceneAsync(sceneName);
}

void LevelManager::LoadLastLevel() {
    ReadCounters();
    KeepIndexInRange();
    std::string scene = SceneDueByRaceRule();
    if (!scene.empty()) Engine().scenes.LoadScene(scene);
}

// Both callbacks are optional, so level flow works when nobody has set them.
void LevelManager::ResetLevelState() {
    if (clearReachedEnd) clearReachedEnd();
    if (zeroEarnedCoins) zeroEarnedCoins();
}

// Finishing the tutorial only clears its flag: no counter moves and nothing is saved. Otherwise
// the index may be saved one past the end, for example 10 with 10 levels; LoadNextLevel or
// KeepIndexInRange wraps it later.
void LevelManager::LevelCompleted() {
    if (onTutorialLevel) {
        onTutorialLevel = false;
        return;
    }
    // The last level counted holds: there is no level past kMaxLevelCounter to count.
    currentLevelCounterID = std::min(eng::SaturatingAdd(currentLevelCounterID, 1), kMaxLevelCounter);
    fakeLevelCounter = std::min(eng::SaturatingAdd(fakeLevelCounter, 1), kMaxLevelCounter);
    SaveCounters();
    LevelsEvents::Get().CurrentLevel = fakeLevelCounter;
    ResetLevelState();
    Utils::ResetTimeScale();
    if (DataManager* data = DataManager::instance()) data->SaveData();
    // Reports the counters after the step, before any wrap of the index.
    Engine().trace.Emit("level_completed", {{"currentLevelCounterID", currentLevelCounterID}, {"fakeLevelCounter", fakeLevelCounter}});
}

void LevelManager::LoadNextLevel() {
    LevelCompleted();
    if (currentLevelCounterID > static_cast<int>(levels.size()) - 1) {
        // The inner max gives index 0 for an empty list, where size - 1 would be -1.
        currentLevelCounterID = std::min(kWrapIndex, std::max(0, static_cast<int>(levels.size()) - 1));
        Engine().prefs.SetInt(kCurrentKey, currentLevelCounterID);
    }
    std::string scene = SceneDueByRaceRule();
    if (!scene.empty()) Engine().scenes.LoadScene(scene);
}

// The counters can differ after a wrap: index 4 with fake counter 10 goes back to 3 and 9, which
// is a race slot again.
void LevelManager::LoadPreviousLevel() {
    currentLevelCounterID = std::max(eng::SaturatingAdd(currentLevelCounterID, -1), -kMaxLevelCounter);
    fakeLevelCounter = std::max(eng::SaturatingAdd(fakeLevelCounter, -1), -kMaxLevelCounter);
    // Going back from the first level holds both counters at 0: a fake counter of -1 would
    // satisfy the race cadence and send the player to the race.
    if (fakeLevelCounter < 0) fakeLevelCounter = 0;
    SaveCounters();
    ResetLevelState();
    if (DataManager* data = DataManager::instance()) data->SaveData();
    // Must follow SaveCounters, which may have stored an index of -1; this call saves the
    // corrected 0 over it.
    KeepIndexInRange();
    LevelsEvents::Get().CurrentLevel = fakeLevelCounter;
    std::string scene = SceneDueByRaceRule();
    if (!scene.empty()) Engine().scenes.LoadScene(scene);
}

// Takes a level number counted from 1, so 1 sets both counters to 0. The race rule is skipped: the
// listed level itself is loaded.
void LevelManager::LoadLevelAtIdx(int idx) {
    // The bounds are shifted by one so that idx - 1 cannot overflow and stays within the counter
    // limit.
    idx = std::clamp(idx, -kMaxLevelCounter + 1, kMaxLevelCounter + 1);
    currentLevelCounterID = idx - 1;
    fakeLevelCounter = idx - 1;
    SaveCounters();
    ResetLevelState();
    if (DataManager* data = DataManager::instance()) data->SaveData();
    KeepIndexInRange();
    LevelsEvents::Get().CurrentLevel = fakeLevelCounter;
    if (levels.empty()) {
        eng::Log::Error("LevelManager: no level scenes listed");
        return;
    }
    // KeepIndexInRange has made this subscript valid: with 10 levels, idx 12 gives index 11,
    // wrapped to 4, while the fake counter stays 11.
    Engine().scenes.LoadScene(levels[static_cast<size_t>(currentLevelCounterID)]);
}

void LevelManager::RestartLevel() { Engine().scenes.LoadScene(Engine().scenes.ActiveScene().buildIndex); }

void LevelManager::ShowTutorial() {
    // Makes the next LevelCompleted leave the counters as they are, so the player returns to the
    // level that was due.
    onTutorialLevel = true;
    Engine().scenes.LoadScene(2);
}

// Goes through LoadNextLevel, so outside the tutorial a pick also saves the player's data, emits
// level_completed and may open the race scene.
void LevelManager::LevelChanged(int value) {
    // The lower bound leaves room for value - 2 and the upper one for value - 1, keeping both
    // counters within the limit.
    value = std::clamp(value, -kMaxLevelCounter + 2, kMaxLevelCounter + 1);
    currentLevelCounterID = value - 1;
    fakeLevelCounter = value - 2;
    SaveCounters();
    LoadNextLevel();
}
