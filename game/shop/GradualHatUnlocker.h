// A progress meter toward the next hat ("GradualPercentage", saved) with a rewarded-video
// shortcut. The meter hides itself whenever it is shown, so its progress moves only through
// AnimateUnlock, the video shortcut and the per-win share the level flow grants (AddProgress).
// A full meter asks the inventory for a hat at the next level start.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

struct Item;

class GradualHatUnlocker : public eng::Component {
    ENG_COMPONENT(GradualHatUnlocker, eng::Component)
public:
    eng::Handle<eng::Image> Background, Icon;
    eng::Handle<eng::Text> _progressText;
    eng::Handle<eng::GameObject> UnlockEffect, RVUnlock;
    const Item* nextItem = nullptr;

    static int CurrentPercentage();
    static void SetCurrentPercentage(int v);
    static int UnlockNumber();
    static void SetUnlockNumber(int v);
    // Adds progress to the saved meter: at 100 or more the inventory unlocks a hat at the next
    // level start, the meter restarts at 0 and the count of completed meters grows. Returns
    // whether the meter completed.
    static bool AddProgress(int percentage);

    void AnimateUnlock(int percentage);
    void RVAutoUnlock();

    void OnEnable() override;

    static void Reflect(eng::TypeBuilder<GradualHatUnlocker>& t) {
        t.Field("Background", &GradualHatUnlocker::Background)
            .Field("Icon", &GradualHatUnlocker::Icon)
            .Field("_progressText", &GradualHatUnlocker::_progressText)
            .Field("UnlockEffect", &GradualHatUnlocker::UnlockEffect)
            .Field("RVUnlock", &GradualHatUnlocker::RVUnlock)
            .Method("RVAutoUnlock", &GradualHatUnlocker::RVAutoUnlock);
    }

private:
    eng::Routine Fill(int from, int to);
    void Show(int value);
};
