// Developer aid: the key F puts the character at the finish line's target point.
#pragma once
#include "engine/core/Engine.h"

class Godmode : public eng::Component {
    ENG_COMPONENT(Godmode, eng::Component)
public:
    eng::Handle<eng::GameObject> character, finishLineTargetPosition;

    void Update() override;

    static void Reflect(eng::TypeBuilder<Godmode>& t) {
        t.Field("character", &Godmode::character).Field("finishLineTargetPosition", &Godmode::finishLineTargetPosition);
    }
};
