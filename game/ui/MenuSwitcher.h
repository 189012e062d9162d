// The in-level menu buttons. The default buttons appear from the fifth level on; the reset
// button waits for the first jump; the newer shop buttons belong to the AdvancedShop cohort.
// The flip controller calls ShowDefault at every release that starts a jump and HideAllButtons
// on a tutorial replayed from the settings (the hooks are installed with the UI types).
// AnimatedShopButton is one shop button that slides in and out through its animator.
#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/core/SingletonMB.h"

class AnimatedShopButton : public eng::Component {
    ENG_COMPONENT(AnimatedShopButton, eng::Component)
public:
    eng::Handle<eng::GameObject> Text;
    eng::Handle<eng::Animator> Anim;
    eng::Handle<eng::GameObject> Shine;  // optional

    void Show() { Set(true); }
    void Hide() { Set(false); }

    static void Reflect(eng::TypeBuilder<AnimatedShopButton>& t) {
        t.Field("Text", &AnimatedShopButton::Text)
            .Field("Anim", &AnimatedShopButton::Anim)
            .Field("Shine", &AnimatedShopButton::Shine)
            .Method("Show", &AnimatedShopButton::Show)
            .Method("Hide", &AnimatedShopButton::Hide);
    }

private:
    void Set(bool shown);
};

class MenuSwitcher : public SingletonMB<MenuSwitcher> {
    ENG_COMPONENT(MenuSwitcher, SingletonMB<MenuSwitcher>)
public:
    static constexpr int kDefaultFromLevel = 4;  // fakeLevelCounter from which the default buttons show

    std::vector<eng::Handle<AnimatedShopButton>> ShopButtons;
    std::vector<eng::Handle<eng::GameObject>> Default;
    eng::Handle<eng::GameObject> ResetButton;
    std::vector<eng::Handle<eng::GameObject>> NewShopButtons;

    void ShowDefault();
    void ShowAllButtons();
    void HideAllButtons();

    void Start() override;

    static void Reflect(eng::TypeBuilder<MenuSwitcher>& t) {
        t.Field("ShopButtons", &MenuSwitcher::ShopButtons)
            .Field("Default", &MenuSwitcher::Default)
            .Field("ResetButton", &MenuSwitcher::ResetButton)
            .Field("NewShopButtons", &MenuSwitcher::NewShopButtons)
            .Method("ShowDefault", &MenuSwitcher::ShowDefault)
            .Method("ShowAllButtons", &MenuSwitcher::ShowAllButtons)
            .Method("HideAllButtons", &MenuSwitcher::HideAllButtons);
    }

private:
    bool DefaultDue() const;
};

// Installs the flip controller's menu hooks (once per process).
void InstallMenuHooks();
