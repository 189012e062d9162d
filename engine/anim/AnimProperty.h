// Which properties an animation track can drive. The engine registers the transform's
// localPosition, localRotation (Euler degrees) and localScale, and `active` (stepped: on from
// 0.5); modules that own other values add theirs, for example the UI binding "alpha" to a canvas
// group or image and "color" to an image:
//
//   AnimPropertyRegistry::Register("alpha", [](GameObject& go, const Vec4& v) { ... v.x ... });
//   AnimPropertyRegistry::Register("color", setColor, 4);
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace eng {

using AnimSetter = std::function<void(GameObject& target, const Vec4& value)>;

struct AnimProperty {
    std::string name;
    int components = 1;    // numbers per key
    bool stepped = false;  // holds each key's value until the next key instead of blending
    AnimSetter set;
};

class AnimPropertyRegistry {
public:
    // Adds or replaces a property binding.
    static void Register(std::string name, AnimSetter setter, int components = 1, bool stepped = false);
    static const AnimProperty* Find(std::string_view name);
};

}  // namespace eng
