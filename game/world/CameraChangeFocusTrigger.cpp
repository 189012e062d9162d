/*
 * Start hooks this trigger into a ColliderHandler, whose enter callback checks for the Player
 * layer and passes the matching focus record to the camera.
 */
#include "game/world/CameraChangeFocusTrigger.h"

#include "engine/core/GameObject.h"
#include "game/world/QX_CameraSystem.h"

void CameraChangeFocusTrigger::Start() {
    // Assigning replaces any enter function the handler already had, so one handler serves one
    // trigger.
    if (ColliderHandler* h = colliderHandler.Get())
        h->onTriggerEnterFunction = [self = eng::Handle<CameraChangeFocusTrigger>(this)](eng::Collider& other) {
            if (CameraChangeFocusTrigger* t = self.Get()) t->OnEnteredTrigger(other);
        };
}

void CameraChangeFocusTrigger::OnEnteredTrigger(eng::Collider& other) {
    if (other.gameObject->layer != eng::Layers::NameToLayer("Player")) return;
    QX_CameraSystem* camera = QX_CameraSystem::Instance();
    if (!camera || !camera->FocusSettings()) return;
    if (const CameraFocusData* data = camera->FocusSettings()->GetCameraFocusData(focusType)) camera->ApplyFocusData(*data);
}
