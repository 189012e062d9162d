// The chest room panel: a grid of closed chests, a row of keys and the picture of the best
// reward. Each key opens one chest; the chests hold the default coin rewards and the best
// reward (the next skin or trick, else a default prize) in a shuffled order, except that the
// very first room puts the best reward in the second chest opened. Out of keys with chests
// left, a rewarded video refills the keys or the no-thanks button closes the room; once every
// chest is open the room closes itself a second later. One panel outlives scene changes.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/meta/ChestRoomView.h"
#include "game/meta/RewardInfo.h"

class ChestRoomAdapter : public eng::Component {
    ENG_COMPONENT(ChestRoomAdapter, eng::Component)
public:
    static constexpr const char* kFirstShowingKey = "FirstTimeChestRoom";

    eng::Handle<eng::CanvasGroup> canvasGroup;
    eng::Handle<ChestRoomView> chestRoomView;
    eng::Handle<eng::GameObject> rvButton, noThanksButton;
    std::vector<RewardInfo> defaultRewards;
    RewardInfo defaultBestReward;
    std::string BigGemSound;
    eng::Handle<eng::GameObject> CollectEffect;
    // What the collect animation pops: restarted (back to its rest scale) at every opening.
    eng::Handle<eng::GameObject> CollectAnimation;

    static ChestRoomAdapter* Instance();

    const std::optional<RewardInfo>& BestReward() const { return _bestReward; }
    bool FirstShowing() const;
    void FirstShowing(bool value);

    // The best reward of the next opening; none means the default prize, its coins worked out
    // for the current level.
    void SetNextBestReward(std::optional<RewardInfo> nextBest);
    void Show(std::function<void()> onClose, std::function<void()> bestCollected);
    void Hide();
    void OnRVClicked();
    void OnNoThanksClicked();
    void ShowButtons();
    // The reward the next opened chest holds (none when the list ran out).
    std::optional<RewardInfo> NextReward() const;
    void CollectReward();
    const std::vector<RewardInfo>& RewardsLeft() const { return _rewardsLeft; }
    bool Shown() const { return gameObject->ActiveInHierarchy(); }

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(eng::TypeBuilder<ChestRoomAdapter>& t) {
        t.Field("canvasGroup", &ChestRoomAdapter::canvasGroup)
            .Field("chestRoomView", &ChestRoomAdapter::chestRoomView)
            .Field("rvButton", &ChestRoomAdapter::rvButton)
            .Field("noThanksButton", &ChestRoomAdapter::noThanksButton)
            .Field("defaultRewards", &ChestRoomAdapter::defaultRewards)
            .Field("defaultBestReward", &ChestRoomAdapter::defaultBestReward)
            .Field("BigGemSound", &ChestRoomAdapter::BigGemSound)
            .Field("CollectEffect", &ChestRoomAdapter::CollectEffect)
            .Field("CollectAnimation", &ChestRoomAdapter::CollectAnimation)
            .Method("OnRVClicked", &ChestRoomAdapter::OnRVClicked)
            .Method("OnNoThanksClicked", &ChestRoomAdapter::OnNoThanksClicked)
            .Method("Hide", &ChestRoomAdapter::Hide);
    }

private:
    void InitRewards();
    void HideButtons();
    eng::Engine& Engine() const { return gameObject->GetWorld().GetEngine(); }

    eng::Tween _buttonTweens;
    std::function<void()> _callback;
    std::function<void()> _bestRewardCollected;
    std::optional<RewardInfo> _bestReward;
    std::vector<RewardInfo> _rewardsLeft;
};
