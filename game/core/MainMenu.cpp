/*
 * Takes the game from the boot scene to its first scene in a chain of steps. Start subscribes to
 * the end of service start-up, that callback runs OnServicesReady, which picks one asynchronous
 * load and holds its activation, and ActivateWhenReady lets it go. The steps share
 * loadSceneOperation: Update reads its progress for the loading text and does nothing until it is
 * set.
 */
#include "game/core/MainMenu.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/core/ABTests.h"
#include "game/core/DataManager.h"
#include "game/core/LevelManager.h"
#include "game/publisher/Halyard.h"

namespace {
struct MainMenuState {
    BackflipConfig config;
    std::string requestedScene;
};
}  // namespace

BackflipConfig& MainMenu::config() { return GameStatics::Get<MainMenuState>().config; }
std::string& MainMenu::requestedScene() { return GameStatics::Get<MainMenuState>().requestedScene; }

void MainMenu::Awake() {
    gameObject->GetWorld().DontDestroyOnLoad(gameObject);
    // Done in Awake so that the wipe comes before Start subscribes the callback that reads tutDone
    // and gender.
    if (bDeleteSaves) gameObject->GetWorld().GetEngine().prefs.DeleteAll();
}

void MainMenu::Start() {
    Halyard::SubscribeOnAdImpression([](const AdImpression& imp) {
        Halyard::TrackCustomEvent("ad_impression", nlohmann::ordered_json{{"kind", imp.kind}, {"placement", imp.placement}}, "custom");
    });
    vsDone = false;
    // The callback may run after this component is gone, so it holds a handle, which then resolves
    // to null, and not a raw this. The bool it receives is ignored: loading starts whatever the
    // result.
    eng::Handle<MainMenu> self(this);
    Halyard::SubscribeOnInitFinishedEvent([self](bool) {
        if (MainMenu* m = self.Get()) m->OnServicesReady();
    });
}

void MainMenu::OnServicesReady() {
    vsDone = true;
    config() = Halyard::GetItemOrDefault<BackflipConfig>();
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    LevelManager* levels = LevelManager::instance();
    DataManager* data = DataManager::instance();
    if (!levels) {
        eng::Log::Error("MainMenu: no LevelManager in the boot scene, nothing to load");
        return;
    }
    if (!requestedScene().empty()) {
        if (data) data->LoadData();
        loadSceneOperation = levels->LoadNamedSceneAsync(requestedScene());
    } else if (engine.app.platform != eng::Platform::IOS) {
        if (data) data->LoadData();
        if (ABTestIs(ABTests::onboarding) && engine.prefs.GetInt("tutDone") < 1) loadSceneOperation = levels->LoadCustomScene("tutorialVid");
        else loadSceneOperation = levels->LoadLastLevelAsync();
    } else if (engine.prefs.GetInt("gender") != 0) {
        if (data) data->LoadData();
        loadSceneOperation = levels->LoadLastLevelAsync();
    } else {
        // Player data is not loaded on this path, unlike the other three.
        loadSceneOperation = levels->LoadCustomScene("GenderSelect");
    }
    if (!loadSceneOperation) return;
    // Held from the start, because a finished load would otherwise replace the boot scene by
    // itself.
    loadSceneOperation->allowSceneActivation = false;
    StartRoutine(ActivateWhenReady());
}

eng::Routine MainMenu::ActivateWhenReady() {
    co_await eng::NextFrame();
    while (loadSceneOperation && !loadSceneOperation->isDone) {
        // A held load does not reach isDone, so the release goes by progress: at 0.89 the loop
        // waits another frame, at 0.9 it activates.
        if (loadSceneOperation->progress >= 0.9f && vsDone) loadSceneOperation->allowSceneActivation = true;
        co_await eng::NextFrame();
    }
}

void MainMenu::Update() {
    if (!loadSceneOperation) return;
    // Round half to even, as the progress readout always has.
    int percent = static_cast<int>(std::nearbyint(static_cast<double>(loadSceneOperation->progress) * 100.0));
    // lastPercent starts at -1, so the first reading is written even when it is 0.
    if (percent == lastPercent) return;  // the text is rebuilt only when it changes
    lastPercent = percent;
    std::string shown = std::to_string(percent) + "%";
    // The boot scene's text goes with it when the first scene replaces it.
    if (eng::Text* text = loadingText.Get()) text->text = shown;
    eng::Trace& trace = gameObject->GetWorld().GetEngine().trace;
    if (trace.Active()) trace.Emit("loading_text", {{"text", shown}, {"activationHeld", !loadSceneOperation->allowSceneActivation}});
}
