// The gender choice, shown once on iOS before the first level. The next scene (the tutorial in
// the onboarding cohort, else the last played level) starts loading at once and waits at 0.9;
// a tap on a figure saves "gender", loads the player data (which puts that gender's default
// skin first) and lets the waiting scene in. A saved choice, or Android, skips the question.
#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "game/shop/Genders.h"

class GenderMenu : public eng::Component {
    ENG_COMPONENT(GenderMenu, eng::Component)
public:
    static constexpr const char* kGenderKey = "gender";

    std::shared_ptr<eng::AsyncOperation> loadSceneOperation;
    eng::Handle<eng::Button> maleButton, femaleButton;

    void OnPressedSelectMale() { Select(Genders::Male); }
    void OnPressedSelectFemale() { Select(Genders::Female); }

    void Awake() override;
    void Start() override;

    static void Reflect(eng::TypeBuilder<GenderMenu>& t) {
        t.Field("maleButton", &GenderMenu::maleButton)
            .Field("femaleButton", &GenderMenu::femaleButton)
            .Method("OnPressedSelectMale", &GenderMenu::OnPressedSelectMale)
            .Method("OnPressedSelectFemale", &GenderMenu::OnPressedSelectFemale);
    }

private:
    void Select(Genders gender);
    eng::Routine ActivateWhenLoaded();
    bool chosen = false;
};
