/*
 * Keeps a single upgrade manager in charge across scenes and answers the game's hooks from it.
 * Whichever comes first, Awake or a call to Instance(), runs Create, which registers the manager,
 * hides the panel and initialises the configs; a copy arriving with a later scene removes itself.
 * After that a level start goes through LevelLoaded, which decides on the panel, and the win
 * screen asks LevelOf for its upgrade level.
 */
#include "game/meta/IncrementalManager.h"

#include <algorithm>
#include <climits>

#include "engine/core/Engine.h"
#include "game/core/DataManager.h"
#include "game/core/GameStatics.h"
#include "game/core/LevelManager.h"
#include "game/core/QX_GAMELinks.h"
#include "game/meta/BinaryPrefs.h"
#include "game/player/PlayerLinks.h"
#include "game/publisher/Halyard.h"
#include "game/scoring/Coin.h"
#include "game/shop/SharedRecord.h"
#include "game/ui/LevelWinUI.h"

namespace game {

namespace {
// Climbs to the topmost ancestor, because both keeping and destroying the manager must act on its
// whole hierarchy.
eng::GameObject* RootOf(eng::GameObject* go) {
    while (go->transform.Parent()) go = go->transform.Parent();
    return go;
}
struct ManagerState {
    eng::Handle<IncrementalManager> instance;
};
ManagerState& State() { return GameStatics::Get<ManagerState>(); }
}  // namespace

// Without a registered manager the scene is searched, and Create runs right here, so a caller that
// gets in before Awake still receives initialised configs.
IncrementalManager* IncrementalManager::Instance() {
    if (IncrementalManager* live = State().instance.Get()) return live;
    eng::Engine* e = eng::Engine::Current();
    IncrementalManager* found = e ? e->world.FindObjectOfType<IncrementalManager>() : nullptr;
    if (found) found->Create();
    return found;
}

// The total is a big integer, so it is clamped before narrowing: 3,000,000,000 coins come back as
// 2,147,483,647.
int IncrementalManager::GetMoney() {
    DataManager* data = DataManager::instance();
    if (!data) return 0;
    if (data->coinsAmount > INT_MAX - 1) return INT_MAX;
    if (data->coinsAmount < INT_MIN) return INT_MIN;
    return static_cast<int>(data->coinsAmount.get_si());
}

bool IncrementalManager::HasShown() { return BinaryPrefs::GetBool(kShownKey, false); }

// A player without a cohort yields an empty optional, which never equals the engaged one, so the
// answer is false.
bool IncrementalManager::InCohort() { return Halyard::GetPlayerCohort() == std::optional<std::string>(kCohort); }

// The first entry with the ID wins. The pointer leads to the shared asset itself, so a change made
// through it reaches every user of that asset.
IncrementalConfig* IncrementalManager::Config(const std::string& id) const {
    for (const auto& ref : IncrementalConfigs)
        if (ref && ref->ID == id) return &EditAsset(ref);
    return nullptr;
}

int IncrementalManager::LevelOf(const std::string& id) {
    if (IncrementalManager* m = Instance())
        if (IncrementalConfig* c = m->Config(id)) return c->CurrentLevel();
    // Reached without a manager, or when it has no such config; a negative saved level counts as
    // 0.
    eng::Engine* e = eng::Engine::Current();
    return e ? std::max(0, e->prefs.GetInt(IncrementalConfig::kLevelKeyPrefix + id, 0)) : 0;
}

void IncrementalManager::Awake() {
    // A level scene brings its own copy; the one kept from an earlier scene stays in charge.
    IncrementalManager* kept = State().instance.Get();
    if (kept && kept != this) {
        // Hidden at once, so that none of the copy's buttons or its offline earnings starts.
        eng::GameObject* copy = RootOf(gameObject);
        copy->SetActive(false);
        gameObject->GetWorld().Destroy(copy);
        return;
    }
    Create();
}

void IncrementalManager::Create() {
    // Instance() may have run this before Awake does, and the configs must not be initialised
    // twice.
    if (created) return;
    created = true;
    State().instance = this;
    SetCanvasVisible(false);
    for (const auto& ref : IncrementalConfigs)
        if (ref) EditAsset(ref).Init();
    gameObject->GetWorld().DontDestroyOnLoad(RootOf(gameObject));
}

// A discarded copy is destroyed too, so only the registered manager may clear the slot.
void IncrementalManager::OnDestroy() {
    if (State().instance.Get() == this) State().instance = {};
}

void IncrementalManager::SetCanvasVisible(bool visible) {
    eng::GameObject* canvas = IncrementalCanvas.Get();
    // Leaving early when nothing changes keeps the trace to real transitions.
    if (!canvas || canvas->ActiveSelf() == visible) return;
    canvas->SetActive(visible);
    gameObject->GetWorld().GetEngine().trace.Emit("upgrade_panel", {{"visible", visible}});
}

// Takes the amount as given, so the caller must compare it with the balance first. Listeners are
// told last, once the new total is in place.
void IncrementalManager::UseMoney(int amount) {
    Coin::AddCoins(CoinAmount(-amount));
    // The level bought is saved at once; so is what it cost, or a quit before the level ends
    // would keep the upgrade and the coins.
    if (DataManager* data = DataManager::instance()) data->SaveData();
    OnMoneyChanged.Invoke();
}

void IncrementalManager::LevelLoaded() {
    if (!InCohort()) {
        SetCanvasVisible(false);
        return;
    }
    const bool shown = HasShown();
    const IncrementalConfig* first = IncrementalConfigs.empty() ? nullptr : IncrementalConfigs[0].Get();
    const int firstPrice = first && !first->Prices.empty() ? first->Prices[0] : 0;
    // The price matters only until the first showing. With a first price of 100, 99 coins keep the
    // panel back and 100 let it through; once the flag is saved, even 0 coins do. The level
    // counter below is tested every time.
    if (!shown && GetMoney() < firstPrice) return;
    LevelManager* levels = LevelManager::instance();
    const int counter = levels ? levels->fakeLevelCounter : 0;
    if (counter < kFirstLevelCounter) return;
    SetCanvasVisible(true);
    // Uses the flag as read before it is set below, so the event goes out for the first showing
    // only.
    if (!shown)
        Halyard::TrackCustomEvent("Incremental_Shown", nlohmann::ordered_json{{"Level", counter}}, std::string("custom"),
                                  std::vector<AnalyticsProvider>{AnalyticsProvider::TarvexAnalytics});
    BinaryPrefs::SetBool(kShownKey, true);
}

void IncrementalManager::HideCanvas() { SetCanvasVisible(false); }

void IncrementalManager::ClearSave() {
    for (const auto& ref : IncrementalConfigs)
        if (ref) EditAsset(ref).ClearSave();
}

// The hooks look the manager up when called instead of capturing it, so they stay valid when it is
// replaced or absent.
void IncrementalManager::InstallHooks() {
    PlayerHooks::hideUpgradeCanvas = [] {
        if (IncrementalManager* m = Instance()) m->HideCanvas();
    };
    LevelPlayHooks::incrementalLevelLoaded = [] {
        if (IncrementalManager* m = Instance()) m->LevelLoaded();
    };
    LevelWinUI::extraCoinsLevelSource = [] { return LevelOf("ExtraCoins"); };
}

}  // namespace game
