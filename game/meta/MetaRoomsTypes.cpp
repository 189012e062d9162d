#include "game/meta/MetaRoomsTypes.h"

#include "engine/core/GameObject.h"
#include "game/meta/Chest.h"
#include "game/meta/ChestRoomAdapter.h"
#include "game/meta/ChestRoomKeysManager.h"
#include "game/meta/ChestRoomView.h"
#include "game/meta/KeyCanvas.h"
#include "game/meta/KeyCollectable.h"
#include "game/meta/LeaderboardLayoutView.h"
#include "game/meta/MysteryPrizeController.h"
#include "game/meta/RVLoadingSprite.h"
#include "game/player/GameCore.h"
#include "game/player/PlayerLinks.h"
#include "game/ui/ScreenAutoPlayer.h"

namespace game {

namespace {
eng::GameObject* Usable(eng::Button* b) {
    return b && b->IsInteractable() && b->gameObject->ActiveInHierarchy() ? b->gameObject : nullptr;
}

// What a person does in the open chest room: taps the closed chests while keys last, then
// takes the video that refills them.
eng::GameObject* ChestRoomTapTarget(eng::Engine&) {
    ChestRoomAdapter* room = ChestRoomAdapter::Instance();
    if (!room || !room->Shown()) return nullptr;
    ChestRoomView* view = room->chestRoomView.Get();
    if (!view) return nullptr;
    if (view->HasEnabledKey())
        if (ChestArea* area = view->chestArea.Get())
            for (auto& h : area->chests)
                if (Chest* c = h.Get(); c && !c->isOpen)
                    if (eng::GameObject* go = Usable(c->button.Get())) return go;
    if (eng::GameObject* rv = room->rvButton.Get())
        if (eng::GameObject* go = Usable(rv->GetComponent<eng::Button>())) return go;
    return nullptr;
}

// On the mystery prize board a person collects a revealed prize, else leaves once the dice
// have settled (the extra throw costs a video).
eng::GameObject* MysteryBoardTapTarget(eng::Engine&) {
    MysteryPrizeController* board = MysteryPrizeController::Instance();
    if (!board || !board->Shown()) return nullptr;
    for (auto* h : {&board->CollectButton, &board->LeaveButton})
        if (eng::GameObject* b = h->Get())
            if (eng::GameObject* go = Usable(b->GetComponent<eng::Button>())) return go;
    return nullptr;
}
}  // namespace

void RegisterMetaRoomsTypes() {
    eng::RegisterType<RewardInfo>();
    eng::RegisterType<ChestRoomKeysManager>();
    eng::RegisterType<KeyCollectable>();
    eng::RegisterType<KeyCanvas>();
    eng::RegisterType<ChestRoomAdapter>();
    eng::RegisterType<ChestRoomView>();
    eng::RegisterType<ChestArea>();
    eng::RegisterType<KeyArea>();
    eng::RegisterType<KeyVisual>();
    eng::RegisterType<BestRewardArea>();
    eng::RegisterType<Chest>();
    eng::RegisterType<ChestVisual>();
    eng::RegisterType<ChestHidder>();
    eng::RegisterType<ChestAnimationTrigger>();
    eng::RegisterType<RVLoadingSprite>();
    eng::RegisterType<DiceRotation>();
    eng::RegisterType<Dice>();
    eng::RegisterType<MysteryPrizeController>();
    eng::RegisterType<RankRange>();
    eng::RegisterType<LeaderboardRankColorData>();
    eng::RegisterType<LeaderboardMedalData>();
    eng::RegisterType<LeaderboardRankData>();
    eng::RegisterType<LeaderboardData>();
    eng::RegisterType<LeaderboardAnimationData>();
    eng::RegisterType<PseudoPool>();
    eng::RegisterType<FlagPool>();
    eng::RegisterType<LeaderboardPlayerSlot>();
    eng::RegisterType<LeaderboardLayoutView>();

    // The developer's key K opens the room as it stands, keys or not.
    PlayerHooks::openChestRoom = [] {
        if (ChestRoomAdapter* room = ChestRoomAdapter::Instance(); room && !room->Shown()) room->Show(nullptr, nullptr);
    };
    // The level's own screen when the HUD holds one, else the one the level carries.
    GameCore::showLeaderboardView = [](eng::GameObject* view, int previous, int next, std::function<void()> onComplete) {
        LeaderboardLayoutView* screen = view ? view->GetComponentInChildren<LeaderboardLayoutView>(true) : nullptr;
        if (!screen)
            if (eng::Engine* engine = eng::Engine::Current()) screen = engine->world.FindObjectOfType<LeaderboardLayoutView>(true);
        if (!screen || screen->Showing()) return false;
        screen->Show(previous, next, "YOU", "", std::move(onComplete));
        return true;
    };
    ScreenAutoPlayer::extraTargets.push_back(ChestRoomTapTarget);
    ScreenAutoPlayer::extraTargets.push_back(MysteryBoardTapTarget);
}

}  // namespace game
