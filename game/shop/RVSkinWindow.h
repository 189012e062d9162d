// The video skin window after a won level: the current video skin's picture fills by the
// catalogue's step each showing; below 100 % the player continues, at 100 % a rewarded video
// unlocks the skin (then continue or wear it now) or the player lets it go. Every way out
// advances the saved progress ("currentRVSkinIndex", "currentRVSkinPercentage") once and
// leaves for the next level through an interstitial.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class RVSkinWindow : public eng::Component {
    ENG_COMPONENT(RVSkinWindow, eng::Component)
public:
    eng::Handle<eng::Image> skinImage, silhouetteImage;
    eng::Handle<eng::Text> percentageText;
    eng::Handle<eng::CanvasGroup> canvasGroup;
    eng::Handle<eng::Button> continueButton, unlockButton, loseItButton, useNowButton;
    eng::Handle<eng::Animator> skinAnimator;
    eng::Handle<eng::GameObject> reached100PercentFX;
    std::string percentageIncreaseSound, reached100PercentageSound;

    void ToggleWindow(bool on);
    void OnPressedContinue();
    void OnPressedUnlock();
    void OnPressedUseNow();
    void OnPressedLoseIt();
    bool IsShown() const;

    // Percentage p shown: the picture filled to p / 100 and the whole percent as text.
    void ShowPercentage(float p);
    static float Step();
    // Adds the step to the saved progress; at 100 the next video skin becomes current at 0 %.
    static void UpdateDataRVSkinPercentage();

    void Awake() override;

    static void Reflect(eng::TypeBuilder<RVSkinWindow>& t);

private:
    eng::Routine Fill();
    void OnReached100Percentage();
    void SetButtons(bool cont, bool unlock, bool loseIt, bool useNow);
    void Leave();
    bool leaving = false;
    eng::Engine& Engine() const { return gameObject->GetWorld().GetEngine(); }
};
