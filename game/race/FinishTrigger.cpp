#include "game/race/FinishTrigger.h"

#include "engine/core/GameObject.h"
#include "game/player/QX_Controller.h"
#include "game/player/RZ_Helper.h"

void FinishTrigger::OnTriggerEnter(eng::Collider& other) {
    if (bEntered) return;
    eng::GameObject* go = other.gameObject;
    if (!PlayerFinish) {
        // The racer's lane: its finish and the race result belong to the race.
        if (go->tag == "AI") bEntered = true;
        return;
    }
    if (go->tag != "Player" || !go->GetComponent<RZ_Helper>()) return;
    QX_Controller* controller = QX_Controller::Instance();
    if (!controller || controller->bDeath) return;
    OnPlayerFinish.Invoke();
    controller->CallMethod("Finish");
    bEntered = true;
}
