// A multiplier needle over a bar of bands (x2, x3, x5...): the needle sweeps back and forth,
// the band under it lights up and sets the multiplier, and the watch-video button pulses while
// the best band is under the needle. A completed video pays the base reward times the chosen
// multiplier (reported as the extra multiplier); "no thanks" takes the plain reward.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/scoring/MultiplierGroup.h"

class GamifiedRVButton : public eng::Component {
    ENG_COMPONENT(GamifiedRVButton, eng::Component)
public:
    std::vector<MultiplierGroup> Groups;
    eng::Handle<eng::Text> RewardValue, NoThankstext;
    int32_t Reward = 100;
    eng::Handle<eng::GameObject> ArrowIcon;
    float MinXPos = -300, MaxXPos = 300;
    eng::Handle<eng::Button> RVButton, CollectButton;
    std::function<void()> OnComplete;
    std::function<void(int32_t)> OnMultplied;
    eng::Sequence sq;
    eng::Tween tween;
    bool hasPulse = false;  // `tween` is a running pulse
    int32_t chosenMultiplier = 0;

    void Setup(int32_t amount, std::function<void()> onComplete, std::function<void(int32_t)> onMultiplied);
    void OnRVClick();
    void OnNoThanks();
    void UpdateBaseValue(int32_t n);
    // One update of the needle at sequence position p (0 to 2 s).
    void OnNeedleAt(float p);
    // The band under the needle at a (0 to 1), or -1 past the last band.
    int ChosenGroup(float a) const;

    void Awake() override;

    static void Reflect(eng::TypeBuilder<GamifiedRVButton>& t) {
        t.Field("Groups", &GamifiedRVButton::Groups)
            .Field("RewardValue", &GamifiedRVButton::RewardValue)
            .Field("NoThankstext", &GamifiedRVButton::NoThankstext)
            .Field("Reward", &GamifiedRVButton::Reward)
            .Field("ArrowIcon", &GamifiedRVButton::ArrowIcon)
            .Field("MinXPos", &GamifiedRVButton::MinXPos)
            .Field("MaxXPos", &GamifiedRVButton::MaxXPos)
            .Field("RVButton", &GamifiedRVButton::RVButton)
            .Field("CollectButton", &GamifiedRVButton::CollectButton)
            .Method("OnRVClick", &GamifiedRVButton::OnRVClick)
            .Method("OnNoThanks", &GamifiedRVButton::OnNoThanks);
    }

private:
    void WriteNoThanks();
    void SetButtonsInteractable(bool on);
};
