// The upgrades of the "Incremental" cohort: owns their configs, survives scene changes, decides
// when the upgrade panel shows (at a level start, once the player has played a few levels and
// could afford the first upgrade) and hides it at the first touch. Coins are spent through it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/meta/IncrementalConfig.h"

namespace game {

class IncrementalManager : public eng::Component {
    ENG_COMPONENT(IncrementalManager, eng::Component)
public:
    std::vector<eng::AssetRef<IncrementalConfig>> IncrementalConfigs;  // entry 0 decides the first showing
    eng::Handle<eng::GameObject> IncrementalCanvas;                    // the upgrade panel
    eng::Event<> OnMoneyChanged;

    static constexpr const char* kCohort = "Incremental";
    static constexpr const char* kShownKey = "IncrementalAlreadyShown";
    static constexpr int kFirstLevelCounter = 4;  // the panel never shows before this level counter

    // The kept instance; with none, the first manager of the scene, which is then created.
    static IncrementalManager* Instance();
    // The coin total as a 32-bit amount (saturating).
    static int GetMoney();
    static bool HasShown();
    static bool InCohort();
    // The level of the upgrade with that ID: the manager's config, else its saved level.
    static int LevelOf(const std::string& id);
    // The config with that ID among the manager's, or none.
    IncrementalConfig* Config(const std::string& id) const;

    void UseMoney(int amount);
    void OnMoneyHasChanged() { OnMoneyChanged.Invoke(); }
    void LevelLoaded();
    void HideCanvas();
    void ClearSave();

    void Awake() override;
    void OnDestroy() override;

    // The flip controller's first touch, the level play manager's level start and the win
    // screen's extra-coins level reach the upgrades through these hooks.
    static void InstallHooks();

    static void Reflect(eng::TypeBuilder<IncrementalManager>& t) {
        t.Field("IncrementalConfigs", &IncrementalManager::IncrementalConfigs)
            .Field("IncrementalCanvas", &IncrementalManager::IncrementalCanvas)
            .Method("HideCanvas", &IncrementalManager::HideCanvas)
            .Method("ClearSave", &IncrementalManager::ClearSave);
    }

private:
    void Create();
    void SetCanvasVisible(bool visible);
    bool created = false;
};

}  // namespace game
