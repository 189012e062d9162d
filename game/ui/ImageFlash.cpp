/*
 * Blends an image's colour by a back-and-forth factor taken from the engine clock, so images with
 * equal flashSpeed pulse in step.
 */
#include "game/ui/ImageFlash.h"

#include "engine/core/GameObject.h"
#include "game/ui/TextFlash.h"

eng::Image* ImageFlash::Target() const {
    if (eng::Image* i = image.Get()) return i;
    return gameObject->GetComponent<eng::Image>();
}

void ImageFlash::Awake() {
    // Read once, before Update starts overwriting this colour.
    if (eng::Image* i = Target()) start = i->color;
}

void ImageFlash::Update() {
    eng::Image* i = Target();
    if (!i) return;
    const float k = TextFlash::PingPong01(static_cast<float>(gameObject->GetWorld().GetEngine().time.time), flashSpeed);
    i->color = eng::Color::Lerp(start, end, k);
}
