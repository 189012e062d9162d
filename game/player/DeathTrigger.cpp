/*
 * Reacts to colliders tagged "Player" only.
 */
#include "game/player/DeathTrigger.h"

#include "engine/core/GameObject.h"
#include "game/player/QX_Controller.h"

void DeathTrigger::OnTriggerEnter(eng::Collider& other) {
    if (bEntered || !other.gameObject->CompareTag("Player")) return;
    // Latched before the controller lookup, so an entry without a controller also counts.
    bEntered = true;
    if (QX_Controller* controller = QX_Controller::Instance()) controller->Death();
}
