/*
 * Polls the F key every frame and moves the character, provided both objects are set.
 */
#include "game/race/Godmode.h"

#include "engine/core/GameObject.h"

void Godmode::Update() {
    if (!gameObject->GetWorld().GetEngine().input.GetKeyDown("F")) return;
    eng::GameObject* who = character.Get();
    eng::GameObject* to = finishLineTargetPosition.Get();
    if (who && to) who->transform.SetPosition(to->transform.GetPosition());
}
