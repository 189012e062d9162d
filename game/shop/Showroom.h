// A slide viewer for presenting the models: the arrow keys step through the slides (wrapping),
// each slide placing the showroom camera and the slide container and numbering the slide.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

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
