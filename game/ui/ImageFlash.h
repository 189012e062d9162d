// Makes an image pulse between its own colour and a second colour.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

class ImageFlash : public eng::Component {
    ENG_COMPONENT(ImageFlash, eng::Component)
public:
    eng::Handle<eng::Image> image;  // none: the image on this object
    eng::Color start;               // the image's colour at creation
    eng::Color end{1, 1, 1, 1};
    float flashSpeed = 2;

    void Awake() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<ImageFlash>& t) {
        t.Field("image", &ImageFlash::image).Field("end", &ImageFlash::end).Field("flashSpeed", &ImageFlash::flashSpeed);
    }

private:
    eng::Image* Target() const;
};
