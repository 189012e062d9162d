// TextMesh: a text label placed in the 3D scene at its object's position, always facing the
// camera. One line of text is `height x characterSize x the object's vertical scale` world
// units tall, so a label can be sized in the scene or grown by scaling its object.
#pragma once
#include <cmath>
#include <string>

#include "engine/core/Engine.h"

namespace eng {

class TextMesh : public Component {
    ENG_COMPONENT(TextMesh, Component)
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float characterSize = 1;
    float height = 0.5f;  // world units of one line at characterSize 1

    float WorldHeight() const { return height * characterSize * std::abs(transform().GetLossyScale().y); }

    static void Reflect(TypeBuilder<TextMesh>& t) {
        t.Field("text", &TextMesh::text)
            .Field("color", &TextMesh::color)
            .Field("characterSize", &TextMesh::characterSize)
            .Field("height", &TextMesh::height);
    }
};

}  // namespace eng
