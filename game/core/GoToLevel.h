// A developer field that jumps to a level: pressing its button reads the input as a decimal
// integer and, when it is one, asks level flow for that shown level. Anything else does nothing.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Engine.h"

class GoToLevel : public eng::Component {
    ENG_COMPONENT(GoToLevel, eng::Component)
public:
    eng::Handle<eng::Component> inputLevel;
    std::string inputText;  // used when no input field is bound

    void GoToLevelButton();
    // Whole text (surrounding blanks allowed) as a decimal integer with an optional sign.
    static std::optional<int> ParseLevel(const std::string& text);

    static void Reflect(eng::TypeBuilder<GoToLevel>& t) {
        t.Field("inputLevel", &GoToLevel::inputLevel).Method("GoToLevelButton", &GoToLevel::GoToLevelButton);
    }
};
