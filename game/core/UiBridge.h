// How level flow's screens reach UI widgets without depending on a UI model: a text, a filled
// image and an input field are held as component handles, and these three hooks set or read
// them. The UI module's binding installs the hooks; with none installed (headless tools) the
// values are only kept on the game side.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

struct UiBridge {
    static inline std::function<void(eng::Component* text, std::string_view value)> setText;
    static inline std::function<void(eng::Component* image, float fill)> setFill;
    static inline std::function<bool(eng::Component* input, std::string& out)> readInput;

    static void SetText(eng::Component* c, std::string_view v) {
        if (c && setText) setText(c, v);
    }
    static void SetFill(eng::Component* c, float f) {
        if (c && setFill) setFill(c, f);
    }
    static bool ReadInput(eng::Component* c, std::string& out) { return c && readInput && readInput(c, out); }
};
