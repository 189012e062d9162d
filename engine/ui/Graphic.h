// Something a UI object draws: an Image or a Text. Its colour multiplies with the alpha of the
// canvas groups above it; raycastTarget says whether it takes touches (a label over a button
// usually does not need to, the button's image does).
#pragma once
#include "engine/core/Engine.h"

namespace eng {

class Graphic : public Component {
    ENG_COMPONENT(Graphic, Component)
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    static void Reflect(TypeBuilder<Graphic>& t) {
        t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace eng
