/*
 * Turns a body entering the volume into a finish for its lane, the racer's or the player's. The
 * lane's competitor is told to finish, and in a race Decide then records the result in
 * RaceController, which FinishTrigger instances share. Once bEntered is set, later contacts are
 * ignored.
 */
#include "game/race/FinishTrigger.h"

#include "engine/core/GameObject.h"
#include "game/player/QX_Controller.h"
#include "game/player/RZ_Helper.h"
#include "game/race/AIController.h"
#include "game/race/GoalLine.h"
#include "game/race/RaceController.h"
#include "game/world/QX_CameraSystem.h"

namespace {
// The first finisher of a race raises the podium at its lane and decides the result.
void Decide(RaceController* race, const FinishTrigger& lane, bool player) {
    // Read before IsWon is set below. If the racer arrives first, PlayerWon stays false when the
    // player follows, and the podium stays at the racer's lane.
    const bool first = !race->IsWon;
    if (first) {
        if (GoalLine* goal = GoalLine::Instance()) {
            const eng::GameObject* at = lane.platformPosition.Get();
            goal->CompetitorFinished(at ? at->transform.GetPosition() : lane.transform().GetPosition());
        }
        race->PlayerWon = player;
    }
    race->IsWon = true;
    lane.gameObject->GetWorld().GetEngine().trace.Emit("race_finish", {{"lane", player ? "player" : "ai"}, {"first", first}});
}
}  // namespace

void FinishTrigger::OnTriggerEnter(eng::Collider& other) {
    if (bEntered) return;
    eng::GameObject* go = other.gameObject;
    RaceController* race = RaceController::Instance();
    if (!PlayerFinish) {
        if (go->tag != "AI") return;
        if (AIController* racer = AIController::Instance()) racer->Finish();
        bEntered = true;
        if (race) Decide(race, *this, false);
        return;
    }
    if (go->tag != "Player" || !go->GetComponent<RZ_Helper>()) return;
    QX_Controller* controller = QX_Controller::Instance();
    if (!controller) return;
    if (!controller->bDeath) {
        // Listeners hear of the finish before the controller's own Finish runs.
        OnPlayerFinish.Invoke();
        controller->CallMethod("Finish");
        bEntered = true;
    }
    if (race) {
        Decide(race, *this, true);
        if (QX_CameraSystem* cam = QX_CameraSystem::Instance()) cam->RaceFinishView();
    }
}
