// One upgrade's button on the upgrade panel: its title, level, next value and price, and the
// docks that say whether it is bought with coins, with a rewarded video (levels 2, 5, 8... on
// buttons that allow it) or is at its highest level. A click buys the next level.
#pragma once
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/meta/IncrementalConfig.h"

namespace game {

class IncrementalButton : public eng::Component {
    ENG_COMPONENT(IncrementalButton, eng::Component)
public:
    // The upgrade shown and bought; while it is empty, Refresh and both ways of buying do nothing.
    eng::AssetRef<IncrementalConfig> Config;
    // When false, every level is sold for coins, the video levels included.
    bool AllowRV = false;
    // Lists, because one value may be shown by several labels; each of them gets the same text.
    std::vector<eng::Handle<eng::Text>> Cost, Title, CurrentValue, NextValue;
    eng::Handle<eng::Button> Button;
    std::vector<eng::Handle<eng::Image>> Icon;
    // RVDock and NonRVDock are opposites. NotInLockedDock is on when the level can be bought right
    // now, by either way, and LockedView only when coins fall short or no level is left.
    eng::Handle<eng::GameObject> RVDock, NonRVDock, MaxDock, LockedView, NotInLockedDock, FirstTimeUnlockMessage, UpgradeFX;
    // Written by Refresh alone, so a click buys in the way the docks last showed.
    bool _inRVState = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetConfig(const eng::AssetRef<IncrementalConfig>& config);
    // Answers from the config's current level, so the result can change after each purchase.
    bool IsRVLevel() const;
    // Can be called at any time; it also switches the button's own object on when a config is set.
    void Refresh();
    void OnButtonClicked();
    // The level rises in the video's callback, so it may still be unchanged when this returns.
    void RVBuy();
    void NormalBuy();
    // Scheduled steps.
    void EnableControls();
    // Called by name through Invoke, so the name registered in Reflect has to match the string
    // used there.
    void HideFirstTimeUnlockMessage();

    static void Reflect(eng::TypeBuilder<IncrementalButton>& t) {
        t.Field("Config", &IncrementalButton::Config)
            .Field("AllowRV", &IncrementalButton::AllowRV)
            .Field("Cost", &IncrementalButton::Cost)
            .Field("Title", &IncrementalButton::Title)
            .Field("CurrentValue", &IncrementalButton::CurrentValue)
            .Field("NextValue", &IncrementalButton::NextValue)
            .Field("Button", &IncrementalButton::Button)
            .Field("Icon", &IncrementalButton::Icon)
            .Field("RVDock", &IncrementalButton::RVDock)
            .Field("NonRVDock", &IncrementalButton::NonRVDock)
            .Field("MaxDock", &IncrementalButton::MaxDock)
            .Field("LockedView", &IncrementalButton::LockedView)
            .Field("NotInLockedDock", &IncrementalButton::NotInLockedDock)
            .Field("FirstTimeUnlockMessage", &IncrementalButton::FirstTimeUnlockMessage)
            .Field("UpgradeFX", &IncrementalButton::UpgradeFX)
            .Method("OnButtonClicked", &IncrementalButton::OnButtonClicked)
            .Method("EnableControls", &IncrementalButton::EnableControls)
            .Method("HideFirstTimeUnlockMessage", &IncrementalButton::HideFirstTimeUnlockMessage);
    }

private:
    IncrementalConfig* Edit() const;
    // Expects a config to be set, and the level after the purchase.
    void TraceBought(int level, int price, const char* paidWith);
    int clickToken = 0;
    // Meaningful only while subscribed is true; OnDisable hands them back to the events.
    int valueToken = 0, moneyToken = 0;
    bool subscribed = false;
};

}  // namespace game
