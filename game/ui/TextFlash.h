// Makes a text blink between white and grey, for labels that should catch the eye.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

class TextFlash : public eng::Component {
    ENG_COMPONENT(TextFlash, eng::Component)
public:
    eng::Handle<eng::Text> text;  // none: the text on this object
    float flashSpeed = 2;

    // The blend factor at a clock time: ping-pong of time x speed over [0, 1].
    static float PingPong01(float time, float speed);

    void Update() override;

    static void Reflect(eng::TypeBuilder<TextFlash>& t) { t.Field("text", &TextFlash::text).Field("flashSpeed", &TextFlash::flashSpeed); }
};
