/*
 * Recomputes the text colour each frame from the clock alone, so no blink state is kept.
 */
#include "game/ui/TextFlash.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

float TextFlash::PingPong01(float time, float speed) {
    const float t = time * speed;
    // At time 0.75 and speed 2, t is 1.5 and folds back to 0.5. A full blink takes 2 / speed
    // seconds.
    const float m = std::fmod(std::abs(t), 2.0f);
    return std::clamp(m <= 1 ? m : 2 - m, 0.0f, 1.0f);
}

void TextFlash::Update() {
    eng::Text* t = text.Get();
    if (!t) t = gameObject->GetComponent<eng::Text>();
    if (!t) return;
    const float k = PingPong01(static_cast<float>(gameObject->GetWorld().GetEngine().time.time), flashSpeed);
    t->color = eng::Color::Lerp({1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, k);
}
