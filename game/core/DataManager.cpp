/*
 * Keeps the player's progress in memory and copies it to and from the engine's preferences. Awake
 * claims the per-engine instance slot and picks the catalogues, which LoadData then needs to sort
 * records into locked and unlocked lists. The unlock methods move a record between those lists and
 * save at once. Ownership is stored as one integer key per record, with 1 meaning unlocked.
 */
#include "game/core/DataManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/GameStatics.h"
#include "game/core/CoinAmount.h"

namespace {
struct DataManagerState {
    eng::Handle<DataManager> instance;
};
}  // namespace

DataManager* DataManager::instance() { return GameStatics::Get<DataManagerState>().instance.Get(); }

eng::Prefs& DataManager::Prefs() const { return gameObject->GetWorld().GetEngine().prefs; }

// The first live store keeps the slot. A later one destroys its own game object and returns before
// it can replace the instance or set up catalogues.
void DataManager::Awake() {
    DataManagerState& s = GameStatics::Get<DataManagerState>();
    if (DataManager* live = s.instance.Get(); live && live != this) {
        gameObject->GetWorld().Destroy(gameObject);
        return;
    }
    s.instance = this;
    // Without a catalogue the pointer stays null, and loading then leaves that kind's lists and
    // current choice empty.
    if (skinSettingsFlipCoinsABTest) skinSettings = &EditAsset(skinSettingsFlipCoinsABTest);
    else eng::Log::Warning("DataManager: no skin catalogue (skinSettingsFlipCoinsABTest)");
    if (trickSettingsFlipCoinsABTest) trickSettings = &EditAsset(trickSettingsFlipCoinsABTest);
    else eng::Log::Warning("DataManager: no trick catalogue (trickSettingsFlipCoinsABTest)");
    gameObject->GetWorld().DontDestroyOnLoad(gameObject);  // also detaches to the scene root
}

// Writes the whole store, so LoadData must have run first or the default field values replace the
// saved progress. Unlock keys are only ever set to 1 here: taking a record out of an unlocked list
// does not lock it again.
void DataManager::SaveData() {
    eng::Prefs& p = Prefs();
    p.SetString("coinsAmount", ToDecimal(coinsAmount));
    p.SetInt("currentScore", currentScore);
    p.SetInt("highScore", highScore);
    p.SetInt("currentRVSkinIndex", currentRVSkinIndex);
    p.SetFloat("currentRVSkinPercentage", currentRVSkinPercentage);
    p.SetInt("gender", static_cast<int>(gender));
    p.SetString("current_skin_id", currentSkin ? currentSkin->id : std::string());
    for (const SkinRef& s : unlockedSkinsList)
        if (s) p.SetInt(SkinKey(s->id), 1);
    p.SetString("current_trick_id", currentTrick ? currentTrick->id : std::string());
    for (const TrickRef& t : unlockedTricksList)
        if (t) p.SetInt(TrickKey(t->id), 1);
}

// Marks the first skin and first trick as owned, so that a new player has one of each. It writes
// preferences, not the lists, so LoadData calls it before building them.
void DataManager::SetDefaultData() {
    eng::Prefs& p = Prefs();
    if (skinSettings) {
        // Comes before the front record is read, so the unlock key goes to whichever record this
        // call leaves there.
        if (gameObject->GetWorld().GetEngine().app.platform == eng::Platform::IOS) skinSettings->SetFirstSkinDataBasedOnGender(gender);
        if (!skinSettings->skinDatasList.empty() && skinSettings->skinDatasList.front())
            p.SetInt(SkinKey(skinSettings->skinDatasList.front()->id), 1);
    }
    if (trickSettings && !trickSettings->trickDatasList.empty() && trickSettings->trickDatasList.front())
        p.SetInt(TrickKey(trickSettings->trickDatasList.front()->id), 1);
}

void DataManager::LoadData() {
    eng::Prefs& p = Prefs();
    int g = p.GetInt("gender");
    // A saved number other than 1 or 2 becomes None, so 7 never turns into an invalid enum value.
    // The gender must be known before SetDefaultData uses it.
    gender = (g == 1 || g == 2) ? static_cast<Genders>(g) : Genders::None;
    SetDefaultData();

    std::string coins = p.GetString("coinsAmount");
    // Empty or malformed text keeps the amount already in memory.
    if (!coins.empty() && !CoinAmountFromDecimal(coins, coinsAmount))
        eng::Log::Warning("saved coinsAmount is not a decimal integer, keeping " + ToDecimal(coinsAmount) + ": '" + coins + "'");

    currentScore = p.GetInt("currentScore");
    highScore = p.GetInt("highScore");
    currentRVSkinIndex = p.GetInt("currentRVSkinIndex");
    currentRVSkinPercentage = p.GetFloat("currentRVSkinPercentage");

    // Emptied first so that a repeated load does not list records twice.
    unlockedSkinsList.clear();
    lockedSkinsList.clear();
    currentSkin = nullptr;
    if (skinSettings) {
        currentSkin = skinSettings->GetSkinData(p.GetString("current_skin_id"));
        // An id that matches no record falls back to the first one in the catalogue.
        if (!currentSkin && !skinSettings->skinDatasList.empty()) currentSkin = skinSettings->skinDatasList.front();
        // Catalogue order is kept, which makes GetNextSkin return the earliest skin still locked.
        for (const SkinRef& s : skinSettings->skinDatasList) {
            if (!s) continue;
            (p.GetInt(SkinKey(s->id)) == 1 ? unlockedSkinsList : lockedSkinsList).push_back(s);
        }
    }
    unlockedTricksList.clear();
    lockedTricksList.clear();
    currentTrick = nullptr;
    if (trickSettings) {
        currentTrick = trickSettings->GetTrickData(p.GetString("current_trick_id"));
        if (!currentTrick && !trickSettings->trickDatasList.empty()) currentTrick = trickSettings->trickDatasList.front();
        for (const TrickRef& t : trickSettings->trickDatasList) {
            if (!t) continue;
            (p.GetInt(TrickKey(t->id)) == 1 ? unlockedTricksList : lockedTricksList).push_back(t);
        }
    }
}

// Because SaveData stores everything, a coin total changed just before this call is saved together
// with the unlock.
void DataManager::UnlockSkin(const SkinRef& skin) {
    if (!skin) return;
    if (auto it = std::find(lockedSkinsList.begin(), lockedSkinsList.end(), skin); it != lockedSkinsList.end()) lockedSkinsList.erase(it);
    // Unlocking an owned skin again must not list it twice.
    if (std::find(unlockedSkinsList.begin(), unlockedSkinsList.end(), skin) == unlockedSkinsList.end()) unlockedSkinsList.push_back(skin);
    SaveData();
}

void DataManager::UnlockTrick(const TrickRef& trick) {
    if (!trick) return;
    if (auto it = std::find(lockedTricksList.begin(), lockedTricksList.end(), trick); it != lockedTricksList.end()) lockedTricksList.erase(it);
    if (std::find(unlockedTricksList.begin(), unlockedTricksList.end(), trick) == unlockedTricksList.end()) unlockedTricksList.push_back(trick);
    SaveData();
}

SkinRef DataManager::GetNextSkin() const { return lockedSkinsList.empty() ? nullptr : lockedSkinsList.front(); }
TrickRef DataManager::GetNextTrick() const { return lockedTricksList.empty() ? nullptr : lockedTricksList.front(); }
// Asks the saved key, not the lists, so it also answers for ids absent from the catalogue.
bool DataManager::SkinIsUnlocked(const std::string& id) const { return Prefs().GetInt(SkinKey(id)) == 1; }
bool DataManager::TrickIsUnlocked(const std::string& id) const { return Prefs().GetInt(TrickKey(id)) == 1; }
