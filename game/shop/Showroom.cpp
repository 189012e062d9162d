/*
 * Turns an arbitrary slide number into a valid one and moves the camera in world space and the
 * container in local space, changing x and keeping y and z.
 */
#include "game/shop/Showroom.h"

#include "engine/core/GameObject.h"

void Showroom::ShowSlide(int index) {
    const int n = static_cast<int>(slides.size());
    if (n == 0) return;
    // The second modulo handles stepping left from the first slide: with 5 slides, -1 % 5 is -1,
    // plus 5 is 4.
    currentSlide = ((index % n) + n) % n;
    const eng::Vec2 s = slides[static_cast<size_t>(currentSlide)];
    if (eng::GameObject* cam = showroomCamera.Get()) {
        eng::Vec3 p = cam->transform.GetPosition();
        cam->transform.SetPosition({s.x, p.y, p.z});
    }
    if (eng::GameObject* c = slidesContainer.Get()) {
        eng::Vec3 p = c->transform.GetLocalPosition();
        c->transform.SetLocalPosition({s.y, p.y, p.z});
    }
    if (eng::Text* t = slideNumber.Get()) t->text = std::to_string(currentSlide + 1) + "/" + std::to_string(n);
}

void Showroom::Update() {
    eng::Input& in = gameObject->GetWorld().GetEngine().input;
    if (in.GetKeyDown("Right")) ShowSlide(currentSlide + 1);
    if (in.GetKeyDown("Left")) ShowSlide(currentSlide - 1);
}
