// The shop's tile strip: scrolls to a tile on request and shows the arrows only where there is
// more strip to see.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/ScrollRect.h"

class ShopScrollView : public eng::Component {
    ENG_COMPONENT(ShopScrollView, eng::Component)
public:
    eng::Handle<eng::GameObject> LeftArrow, RightArrow;
    eng::Handle<eng::ScrollRect> scrollView;

    void SetCurrentScroll(float s);
    void Update() override;

    static void Reflect(eng::TypeBuilder<ShopScrollView>& t) {
        t.Field("LeftArrow", &ShopScrollView::LeftArrow).Field("RightArrow", &ShopScrollView::RightArrow).Field("scrollView", &ShopScrollView::scrollView);
    }
};
