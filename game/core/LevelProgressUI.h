// The distance progress bar of a level: filled by how much of the straight-line distance from
// the start point to the end point the player has covered (1 - remaining / total). The fill is
// handed to the image unclamped; the image clamps it.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

class LevelProgressUI : public eng::Component {
    ENG_COMPONENT(LevelProgressUI, eng::Component)
public:
    eng::Handle<eng::GameObject> startPoint, endPoint, playerRoot;
    eng::Handle<eng::Image> progressBarImg;  // a Filled image
    float distanceToFinish = 0;
    float fill = 0;  // the last fill handed to the bar, before the image clamps it

    void Awake() override {
        if (startPoint && endPoint) distanceToFinish = glm::distance(startPoint->transform.GetPosition(), endPoint->transform.GetPosition());
    }
    void Update() override {
        // A zero-length course has nothing to measure.
        if (!endPoint || !playerRoot || distanceToFinish <= 0) return;
        fill = 1 - glm::distance(playerRoot->transform.GetPosition(), endPoint->transform.GetPosition()) / distanceToFinish;
        if (eng::Image* bar = progressBarImg.Get()) bar->SetFillAmount(fill);
    }
    static void Reflect(eng::TypeBuilder<LevelProgressUI>& t) {
        t.Field("startPoint", &LevelProgressUI::startPoint)
            .Field("endPoint", &LevelProgressUI::endPoint)
            .Field("playerRoot", &LevelProgressUI::playerRoot)
            .Field("progressBarImg", &LevelProgressUI::progressBarImg);
    }
};
