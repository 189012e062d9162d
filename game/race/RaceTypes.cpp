/*
 * Registers the race components, then fills the function slots through which the player and combo
 * code reach the race. The hooks look up their singleton when called, not when installed, so one
 * installation serves later scenes too, and they answer false or do nothing where there is no
 * race.
 */
#include "game/race/RaceTypes.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerLinks.h"
#include "game/race/AIController.h"
#include "game/race/AIHelper.h"
#include "game/race/Car.h"
#include "game/race/FinishTrigger.h"
#include "game/race/GoalLine.h"
#include "game/race/Godmode.h"
#include "game/race/RaceController.h"
#include "game/race/RaceFinishWindow.h"
#include "game/race/RaceObstacleController.h"
#include "game/race/RaceStartCanvas.h"
#include "game/scoring/FlipComboHandler.h"
#include "game/ui/ScreenAutoPlayer.h"

namespace game {

namespace {
void InstallRaceHooks() {
    PlayerHooks::raceExists = [] { return RaceController::Instance() != nullptr; };
    PlayerHooks::raceCountingDown = [] {
        RaceController* r = RaceController::Instance();
        return r && r->CountingDown;
    };
    PlayerHooks::raceStarted = [] {
        RaceController* r = RaceController::Instance();
        return r && r->RaceStarted;
    };
    PlayerHooks::startRaceCountdown = [] {
        if (RaceController* r = RaceController::Instance()) r->CountDownStart();
    };
    // False covers a loss, an undecided race and no race alike.
    PlayerHooks::racePlayerWon = [] {
        RaceController* r = RaceController::Instance();
        return r && r->PlayerWon;
    };
    FlipComboHandler::aiFeetTouchedGround = [] {
        if (AIController* a = AIController::Instance()) a->FeetTouchedGround();
    };
    FlipComboHandler::aiBodyTouchedGround = [] {
        if (AIController* a = AIController::Instance()) a->BodyTouchedGround();
    };
    // The built-in player takes the freeze power-up when it is offered and, on the result,
    // leaves the prize as it is.
    static bool tapsInstalled = false;
    // The hooks above are simply overwritten on a second call, but extraTargets is a list: without
    // this guard a repeat would add the same target again.
    if (tapsInstalled) return;
    tapsInstalled = true;
    ScreenAutoPlayer::extraTargets.push_back([](eng::Engine& engine) -> eng::GameObject* {
        RaceFinishWindow* w = engine.world.FindObjectOfType<RaceFinishWindow>();
        if (!w) return nullptr;
        // The order decides: FreezeButton is tried first. A button counts when it is active in the
        // hierarchy and interactable, so a hidden one is passed over.
        for (const eng::Handle<eng::Button>* b : {&w->FreezeButton, &w->NoThanksButton})
            if (eng::Button* button = b->Get(); button && button->gameObject->ActiveInHierarchy() && button->IsInteractable())
                return button->gameObject;
        return nullptr;
    });
}
}  // namespace

void RegisterRaceTypes() {
    eng::RegisterType<GoalLine>();
    eng::RegisterType<FinishTrigger>();
    eng::RegisterType<AIController>();
    eng::RegisterType<AIHelper>();
    eng::RegisterType<RaceController>();
    eng::RegisterType<RaceStartCanvas>();
    eng::RegisterType<RaceFinishWindow>();
    eng::RegisterType<RaceObstacleController>();
    eng::RegisterType<Car>();
    eng::RegisterType<Godmode>();
    InstallRaceHooks();
}

}  // namespace game
