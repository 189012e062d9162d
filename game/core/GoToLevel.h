// A developer field that jumps to a level: pressing its button reads the input field as a
// decimal integer and, when it is one, asks level flow for that shown level. Anything else,
// or no input field, does nothing.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

class GoToLevel : public eng::Component {
    ENG_COMPONENT(GoToLevel, eng::Component)
public:
    eng::Handle<eng::InputField> inputLevel;
    eng::Handle<eng::Button> button;  // pressing it calls GoToLevelButton

    void Awake() override;
    void OnDestroy() override;
    void GoToLevelButton();
    // Whole text (surrounding blanks allowed) as a decimal integer with an optional sign.
    static std::optional<int> ParseLevel(const std::string& text);

    static void Reflect(eng::TypeBuilder<GoToLevel>& t) {
        t.Field("inputLevel", &GoToLevel::inputLevel).Field("button", &GoToLevel::button).Method("GoToLevelButton", &GoToLevel::GoToLevelButton);
    }

private:
    int clickToken = 0;
};
