/*
 * The transform to follow is looked up afresh in every LateUpdate, so a target that goes away
 * falls back to the main body; with neither, the rig stays put.
 */
#include "game/world/CameraPivotFollower.h"

#include "engine/core/GameObject.h"
#include "game/player/QX_Controller.h"

void CameraPivotFollower::LateUpdate() {
    eng::Transform* t = nullptr;
    if (eng::GameObject* go = target.Get()) t = &go->transform;
    else if (QX_Controller* c = QX_Controller::Instance())
        if (eng::Rigidbody* body = c->bodyMain.Get()) t = &body->transform();
    if (t) transform().SetPosition(t->GetPosition());
}
