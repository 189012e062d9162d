// The boot screen's loader. It waits for the publisher services, reads the remote settings
// record, and loads the first scene asynchronously: the gender choice on iOS when no gender is
// saved, the tutorial video for a new player in the onboarding cohort elsewhere, otherwise the
// level named by level flow (or the scene asked for by name, see requestedScene). The loaded scene is held at 90% until the services are ready, and
// the loading text shows the progress in percent. It survives scene loads.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/SingletonMB.h"
#include "game/publisher/RemoteRecords.h"

class MainMenu : public SingletonMB<MainMenu> {
    ENG_COMPONENT(MainMenu, SingletonMB<MainMenu>)
public:
    bool bDeleteSaves = false;
    std::shared_ptr<eng::AsyncOperation> loadSceneOperation;
    eng::Handle<eng::Text> loadingText;
    bool vsDone = false;

    // The remote settings record read at start-up (defaults until then).
    static BackflipConfig& config();
    // A scene to open instead of the one level flow names (the runner's --scene): the player
    // data and level flow are set up as for any start, then that scene loads. Empty: none.
    static std::string& requestedScene();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<MainMenu>& t) {
        t.Field("bDeleteSaves", &MainMenu::bDeleteSaves).Field("loadingText", &MainMenu::loadingText);
    }

private:
    void OnServicesReady();
    eng::Routine ActivateWhenReady();
    int lastPercent = -1;
};
