/*
 * Runs the teleport as a short sequence held in two flags. The trigger starts it and hides the
 * player, a delayed call marks the move as done, and LateUpdate pins the body every frame and ends
 * the sequence once the camera has arrived. Until then `playerIsTeleporting` stays set, which both
 * keeps the pinning going and turns away new entries.
 */
#include "game/world/Portal.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/QX_Controller.h"
#include "game/world/QX_CameraSystem.h"

void Portal::Awake() {
    if (ColliderHandler* volume = playerTriggerColliderHandler.Get())
        volume->onTriggerEnterFunction = [self = eng::Handle<Portal>(this)](eng::Collider& c) {
            if (Portal* p = self.Get()) p->OnPlayerTriggerEnter(c);
        };
}

void Portal::OnPlayerTriggerEnter(eng::Collider& other) {
    if (playerIsTeleporting || !other.gameObject->CompareTag("Player")) return;
    TeleportPlayer();
}

void Portal::Trace(const char* phase) {
    gameObject->GetWorld().GetEngine().trace.Emit("teleport", {{"phase", phase}, {"portal", gameObject->name}});
}

void Portal::TeleportPlayer() {
    playerIsTeleporting = true;
    // Must be cleared before the wait, or a second trip would pin the body at the destination from
    // its first frame.
    playerReachedDestination = false;
    TogglePlayerAppear(false);
    // Counts real time, so slow motion doesn't lengthen the wait; the name must match the one
    // registered in Reflect.
    InvokeRealtime("MovePlayer", afterDisappearWaitTime);
}

// Used for both ends of the trip, so the effect plays once where the body vanishes and again where
// it appears.
void Portal::TogglePlayerAppear(bool on) {
    QX_Controller* controller = QX_Controller::Instance();
    if (!controller) return;
    eng::Rigidbody* body = controller->bodyMain.Get();
    if (!teleportVFX.empty() && body)
        if (eng::GameObject* fx = eng::InstantiatePrefab(gameObject->GetWorld().GetEngine(), teleportVFX)) {
            fx->transform.SetPositionAndRotation(body->transform().GetPosition(), eng::Quat(1, 0, 0, 0));
            fx->SetActive(true);
        }
    if (eng::GameObject* skin = controller->skinMeshesParent.Get()) skin->SetActive(on);
    if (MuscleController* muscles = controller->muscleController.Get()) {
        if (on) muscles->Unfreeze();
        else muscles->Freeze();
    }
    if (disableCollidersWhenTeleporting) controller->ToggleColliders(on);
    Trace(on ? "appear" : "vanish");
}

void Portal::MovePlayer() {
    QX_Controller* controller = QX_Controller::Instance();
    eng::GameObject* destination = teleportLocation.Get();
    if (controller && destination)
        if (eng::Rigidbody* body = controller->bodyMain.Get()) body->transform().SetPosition(destination->transform.GetPosition());
    // Set even when there is no controller or destination, so that LateUpdate can still finish the
    // sequence and give the player back.
    playerReachedDestination = true;
    Trace("move");
}

void Portal::LockPlayerPosition() {
    QX_Controller* controller = QX_Controller::Instance();
    eng::Rigidbody* body = controller ? controller->bodyMain.Get() : nullptr;
    if (!body) return;
    eng::GameObject* destination = teleportLocation.Get();
    // Before the move, or when no destination exists, the body is held at the portal itself.
    const eng::Vec3 at = playerReachedDestination && destination ? destination->transform.GetPosition() : transform().GetPosition();
    body->transform().SetPositionAndRotation(at, eng::Quat(1, 0, 0, 0));
}

void Portal::LateUpdate() {
    if (!playerIsTeleporting) return;
    // Pinning comes first, so the camera test below measures against the place where the body is
    // held this frame. With no camera system the player appears as soon as the move is done.
    LockPlayerPosition();
    QX_CameraSystem* camera = QX_CameraSystem::Instance();
    if (playerReachedDestination && (!camera || camera->CameraReachedDestination())) {
        TogglePlayerAppear(true);
        playerIsTeleporting = false;
    }
}
