// The landing platform of the tutorial scenes: the first contact of anything with it ends the
// tutorial jump, through the flip controller's FinishTutorial(). The tutorials poll `finished`
// to know that the body has come down.
#pragma once
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/SingletonMB.h"

class TutorialPlatform : public SingletonMB<TutorialPlatform> {
    ENG_COMPONENT(TutorialPlatform, SingletonMB<TutorialPlatform>)
public:
    bool finished = false;

    void Start() override { finished = false; }
    void OnCollisionEnter(const eng::Collision& c) override;

    static void Reflect(eng::TypeBuilder<TutorialPlatform>& t) { t.Field("finished", &TutorialPlatform::finished); }
};
