// The impact sound of a rigid prop: a collision that starts with one of the player's body parts
// plays `impact` once on the prop's own audio source, at most once per 0.3 s of game time.
#pragma once
#include <string>

#include "engine/core/Engine.h"

class SoundRigidbody : public eng::Component {
    ENG_COMPONENT(SoundRigidbody, eng::Component)
public:
    static constexpr double kRearmDelay = 0.3;

    std::string impact;  // clip asset path
    bool bPlay = true;

    void OnCollisionEnter(const eng::Collision& c) override;
    void EnablePlay() { bPlay = true; }

    static void Reflect(eng::TypeBuilder<SoundRigidbody>& t) {
        t.Field("impact", &SoundRigidbody::impact).Field("bPlay", &SoundRigidbody::bPlay).Method("EnablePlay", &SoundRigidbody::EnablePlay);
    }
};
