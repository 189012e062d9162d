/*
 * Sets the strip's position on request and works out both arrows afresh on every update.
 */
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
    // At 0.05 only the right arrow stays, at 0.5 both do.
    if (left && x < 0.1f) left->SetActive(false);
    if (right && x > 0.9f) right->SetActive(false);
}
