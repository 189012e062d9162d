/*
 * Start keeps the preloaded scene from activating, and Select is the step that releases it,
 * reached from either button or from Start itself. Both share loadSceneOperation, which must be
 * set before Select starts the routine that polls it. Without a LevelManager, Start returns before
 * it looks at the saved choice.
 */
#include "game/ui/GenderMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/ABTests.h"
#include "game/core/DataManager.h"
#include "game/core/LevelManager.h"
#include "game/ui/LevelEndHooks.h"

void GenderMenu::Awake() {
    eng::Handle<GenderMenu> self(this);
    if (eng::Button* b = maleButton.Get()) b->onClick.AddListener([self] { if (self) self->OnPressedSelectMale(); });
    if (eng::Button* b = femaleButton.Get()) b->onClick.AddListener([self] { if (self) self->OnPressedSelectFemale(); });
}

void GenderMenu::Start() {
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    LevelManager* levels = LevelManager::instance();
    if (!levels) {
        eng::Log::Error("GenderMenu: no LevelManager alive, nowhere to go");
        return;
    }
    if (ABTestIs(ABTests::onboarding)) {
        if (DataManager* data = DataManager::instance()) data->LoadData();
        loadSceneOperation = engine.prefs.GetInt("tutDone") <= 0 ? levels->LoadCustomScene("tutorialVid") : levels->LoadLastLevelAsync();
    } else {
        loadSceneOperation = levels->LoadLastLevelAsync();
    }
    if (loadSceneOperation) loadSceneOperation->allowSceneActivation = false;
    // A choice already made stays as it was; Android asks nothing and takes the first figure.
    int saved = engine.prefs.GetInt(kGenderKey);
    // Going through Select means a saved choice also plays the click, is written again and is
    // traced.
    if (saved == static_cast<int>(Genders::Male) || saved == static_cast<int>(Genders::Female)) Select(static_cast<Genders>(saved));
    else if (engine.app.platform == eng::Platform::Android) Select(Genders::Male);
}

void GenderMenu::Select(Genders gender) {
    // A second tap while the scene still loads would otherwise overwrite the gender and start
    // another routine.
    if (chosen) return;
    chosen = true;
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    LevelEndHooks::PlaySound("clickSound");
    engine.prefs.SetInt(kGenderKey, static_cast<int>(gender));
    engine.trace.Emit("gender", {{"value", static_cast<int>(gender)}});
    // The gender must be in the prefs before this load, which orders the default skins by it.
    if (DataManager* data = DataManager::instance()) data->LoadData();
    StartRoutine(ActivateWhenLoaded());
}

eng::Routine GenderMenu::ActivateWhenLoaded() {
    while (loadSceneOperation && !loadSceneOperation->isDone) {
        // While activation is held back isDone stays false, so waiting for isDone alone would not
        // end.
        if (loadSceneOperation->progress >= 0.9f) loadSceneOperation->allowSceneActivation = true;
        co_await eng::NextFrame();
    }
}
