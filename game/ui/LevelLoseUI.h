// The lose window, opened when the player dies: retry shows an interstitial and then plays
// the level again (pressed once; later presses are ignored); the skip button, hidden at
// creation and shown with the window where the scene offers it, skips the level for a
// rewarded video.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Selectable.h"

class LevelLoseUI : public eng::Component {
    ENG_COMPONENT(LevelLoseUI, eng::Component)
public:
    eng::Handle<eng::Button> btn;
    eng::Handle<eng::GameObject> Skipbutton;
    bool clicked = false;
    bool offerSkip = false;  // scene setting: the window shows the skip button

    void OnClick();
    void OnSkipLevel();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Reflect(eng::TypeBuilder<LevelLoseUI>& t) {
        t.Field("btn", &LevelLoseUI::btn)
            .Field("Skipbutton", &LevelLoseUI::Skipbutton)
            .Field("offerSkip", &LevelLoseUI::offerSkip)
            .Method("OnClick", &LevelLoseUI::OnClick)
            .Method("OnSkipLevel", &LevelLoseUI::OnSkipLevel);
    }

private:
    // The window opens inside the death itself; it is reported once the death is, in the same frame.
    bool announce = false;
};
