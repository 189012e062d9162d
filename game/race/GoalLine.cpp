/*
 * Hides the podium at the start and brings it out when a race has its first finisher. The bow
 * appears only once the rise is complete.
 */
#include "game/race/GoalLine.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void GoalLine::Start() {
    if (eng::GameObject* podium = WinnersPlatform.Get()) podium->SetActive(false);
}

void GoalLine::CompetitorFinished(const eng::Vec3& pos) {
    eng::GameObject* podium = WinnersPlatform.Get();
    if (!podium) return;
    podium->transform.SetPosition(pos);
    podium->SetActive(true);
    eng::Tweens::Move(podium, pos + eng::Vec3(0, 3.5f, 0), 2).SetDelay(1).OnComplete([bow = BowAnimator] {
        if (eng::GameObject* b = bow.Get()) b->SetActive(true);
    });
}
