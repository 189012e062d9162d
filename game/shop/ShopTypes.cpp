/*
 * Registers the shop's records and components with reflection, then plugs the shop into the win
 * screen and installs its auto play. The win screen reaches the hat meter and the video skin
 * window through two function slots filled here. Both callbacks look up the objects they need when
 * they run, so they can be installed before those objects exist.
 */
#include "game/shop/ShopTypes.h"

#include "engine/core/GameObject.h"
#include "game/core/DataManager.h"
#include "game/core/QX_GAME.h"
#include "game/shop/GradualHatUnlocker.h"
#include "game/shop/HatSkinController.h"
#include "game/shop/InventoryManager.h"
#include "game/shop/ItemDataBase.h"
#include "game/shop/RVSkinWindow.h"
#include "game/shop/ShopAutoPlay.h"
#include "game/shop/ShopScrollView.h"
#include "game/shop/Showroom.h"
#include "game/shop/ShopTiles.h"
#include "game/shop/SkinSettings.h"
#include "game/shop/SkinShopWindow.h"
#include "game/shop/TrickSettings.h"
#include "game/shop/TrickShopWindow.h"
#include "game/ui/LevelWinUI.h"

namespace game {
namespace {
// The win screen's last steps: every won level fills the hat meter by the inventory's share,
// and the video skin window follows while video skins are left.
void InstallWinSteps() {
    // Assignment replaces whatever handler the slot held before. Without an inventory the win adds
    // no hat progress.
    LevelWinUI::onLevelWon = [] {
        if (InventoryManager* inv = InventoryManager::Instance()) GradualHatUnlocker::AddProgress(inv->winHatPercentage);
    };
    // The result tells the caller whether a window was opened; a missing game, window, data store
    // or catalogue gives false.
    LevelWinUI::rvSkinsWindowOpener = [] {
        QX_GAME* g = QX_GAME::Instance();
        eng::GameObject* holder = g ? g->rvSkinWindow.Get() : nullptr;
        RVSkinWindow* window = holder ? holder->GetComponentInChildren<RVSkinWindow>(true) : nullptr;
        DataManager* data = DataManager::instance();
        if (!window || !data || !data->skinSettings) return false;
        // The index counts through the video skins alone, not the whole catalogue. With three of
        // them, indices 0 to 2 open the window and 3 returns false.
        if (data->currentRVSkinIndex >= static_cast<int>(data->skinSettings->GetRVSkinDatasList().size())) return false;
        window->ToggleWindow(true);
        return true;
    };
}
}  // namespace

void RegisterShopTypes() {
    eng::RegisterType<SkinData>();
    eng::RegisterType<TrickData>();
    eng::RegisterType<SkinSettings>();
    eng::RegisterType<TrickSettings>();
    eng::RegisterType<Item>();
    eng::RegisterType<ItemData>();
    eng::RegisterType<ItemDataBase>();
    eng::RegisterType<HatEffects>();
    eng::RegisterType<HatGroup>();
    eng::RegisterType<InventoryManager>();
    eng::RegisterType<HatSkinController>();
    eng::RegisterType<GradualHatUnlocker>();
    eng::RegisterType<SkinRetakeButtonVisuals>();
    eng::RegisterType<SkinLayoutElement>();
    eng::RegisterType<TrickLayoutElement>();
    eng::RegisterType<SkinShopWindow>();
    eng::RegisterType<TrickShopWindow>();
    eng::RegisterType<ShopScrollView>();
    eng::RegisterType<Showroom>();
    eng::RegisterType<RVSkinWindow>();
    InstallWinSteps();
    InstallShopAutoPlay();
}
}  // namespace game
