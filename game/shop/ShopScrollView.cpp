#include "game/shop/ShopScrollView.h"

#include "engine/core/GameObject.h"

void ShopScrollView::SetCurrentScroll(float s) {
    if (eng::ScrollRect* r = scrollView.Get()) r->SetNormalizedPosition({s, 0});
}

void ShopScrollView::Update() {
    eng::GameObject* left = LeftArrow.Get();
    eng::GameObject* right = RightArrow.Get();
    if (left) left->SetActive(true);
    if (right) right->SetActive(true);
    eng::ScrollRect* r = scrollView.Get();
    if (!r) return;
    const float x = r->GetNormalizedPosition().x;
    if (left && x < 0.1f) left->SetActive(false);
    if (right && x > 0.9f) right->SetActive(false);
}

void Showroom::ShowSlide(int index) {
    const int n = static_cast<int>(slides.size());
    if (n == 0) return;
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
