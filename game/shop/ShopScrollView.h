// The shop's tile strip: scrolls to a tile on request and shows the arrows only where there is
// more strip to see.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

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

// A slide viewer for presenting the models: the arrow keys step through the slides (wrapping),
// each slide placing the showroom camera and the slide container and numbering the slide.
class Showroom : public eng::Component {
    ENG_COMPONENT(Showroom, eng::Component)
public:
    eng::Handle<eng::GameObject> showroomCamera, slidesContainer;
    eng::Handle<eng::Text> slideNumber;
    int currentSlide = 0;
    std::vector<eng::Vec2> slides;  // x: the camera's x; y: the container's local x

    void ShowSlide(int index);
    void Start() override { ShowSlide(currentSlide); }
    void Update() override;

    static void Reflect(eng::TypeBuilder<Showroom>& t) {
        t.Field("showroomCamera", &Showroom::showroomCamera)
            .Field("slidesContainer", &Showroom::slidesContainer)
            .Field("slideNumber", &Showroom::slideNumber)
            .Field("currentSlide", &Showroom::currentSlide)
            .Field("slides", &Showroom::slides);
    }
};
