// The mystery prize board: a bar of 15 steps toward a hidden prize. Every visit throws two dice
// whose values fill the bar (a rewarded video buys one more throw); a full bar reveals the
// prize, which the player collects, and the bar starts again at 0 for the next prize. The
// progress and the number of prizes collected are kept in the meta store; whoever opens the
// board passes the prize and pays it. The board outlives scene changes.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/Dice.h"
#include "game/ui/PrizeDefinition.h"

class MysteryPrizeController : public eng::Component {
    ENG_COMPONENT(MysteryPrizeController, eng::Component)
public:
    static constexpr int ProgressionInterval = 15;
    static constexpr const char* kProgressionKey = "Mystery_Progression";
    static constexpr const char* kLevelKey = "MysteryPrizeLevel";

    std::vector<DiceRotation> DiceRotations;
    eng::Handle<eng::Text> ProgressText, RewardTitle;
    eng::Handle<eng::Image> ProgressFill, RewardImage;
    eng::Handle<eng::GameObject> RewardObject, HiddenObject;
    eng::Handle<eng::GameObject> ButtonsParent, RVButton, LeaveButton, CollectButton;
    eng::Handle<Dice> LeftDice, RightDice;
    eng::Handle<eng::GameObject> RewardedEffect;
    eng::Handle<eng::GameObject> MysteryParent;
    std::function<void()> OnComplete, OnRewarded;
    std::optional<PrizeDefinition> CurrentPrize;
    float DiceThrowTime = 1.5f;

    static MysteryPrizeController* Instance();

    int CurrentProgression();
    void CurrentProgression(int value);  // clamped to 0..15, saved
    static int MysteryPrizelevel();
    static void MysteryPrizelevel(int value);

    void OpenMysteryPrize(const PrizeDefinition& prize, std::function<void()> onComplete, std::function<void()> onRewarded);
    void Show();
    void ReRoll();
    void RewardPlayer();
    void Close();
    void AnimateProgress(int start, int end);
    bool Shown() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(eng::TypeBuilder<MysteryPrizeController>& t) {
        t.Field("DiceRotations", &MysteryPrizeController::DiceRotations)
            .Field("ProgressText", &MysteryPrizeController::ProgressText)
            .Field("ProgressFill", &MysteryPrizeController::ProgressFill)
            .Field("RewardImage", &MysteryPrizeController::RewardImage)
            .Field("RewardObject", &MysteryPrizeController::RewardObject)
            .Field("HiddenObject", &MysteryPrizeController::HiddenObject)
            .Field("ButtonsParent", &MysteryPrizeController::ButtonsParent)
            .Field("RVButton", &MysteryPrizeController::RVButton)
            .Field("LeaveButton", &MysteryPrizeController::LeaveButton)
            .Field("CollectButton", &MysteryPrizeController::CollectButton)
            .Field("RewardTitle", &MysteryPrizeController::RewardTitle)
            .Field("LeftDice", &MysteryPrizeController::LeftDice)
            .Field("RightDice", &MysteryPrizeController::RightDice)
            .Field("RewardedEffect", &MysteryPrizeController::RewardedEffect)
            .Field("MysteryParent", &MysteryPrizeController::MysteryParent)
            .Field("DiceThrowTime", &MysteryPrizeController::DiceThrowTime)
            .Method("ReRoll", &MysteryPrizeController::ReRoll)
            .Method("RewardPlayer", &MysteryPrizeController::RewardPlayer)
            .Method("Close", &MysteryPrizeController::Close)
            .Method("Show", &MysteryPrizeController::Show);
    }

private:
    eng::Routine Throw(bool repeated);
    eng::Routine Fill(int start, int end);
    eng::Routine ShowLeaveLater();
    void StartThrow(bool repeated);
    void Trace(const char* state);
    std::string ProgressLabel(int value) const;

    int _currentProgression = -1;
    eng::RoutineId CurrentFillAnim = 0, throwRoutine = 0;
    bool opened = false;
};
