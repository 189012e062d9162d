// A final target pad (or box) at the end of a level, labelled with its coin reward: the level-
// scaled base (2L + 2) times the pad's own multiplier. The first touch of the player's body on
// any pad freezes the ragdoll; a short downward cast from the first contact point decides which
// pad was landed on, so a body lying across two pads is paid once. That pad flashes white,
// sparks, bursts coins that add up exactly to its reward, adds the reward to the win screen's
// earned amount and starts the camera's reward sequence. The coins wait beside the pad until
// the win screen's collect sends them to the coin counter, each paying its value on arrival.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/view/TextMesh.h"
#include "game/core/CoinAmount.h"
#include "game/scoring/FinalTargetSpark.h"

class FinalTarget : public eng::Component {
    ENG_COMPONENT(FinalTarget, eng::Component)
public:
    static constexpr int kMaxCoinsPerBurst = 25;

    bool hasReward = true;
    int rewardMultiplier = 1;
    bool updateRewardText = true;
    bool updateRewardTextString = true;
    bool updateRewardTextSize = true;
    float baseFontScale = 2.5f;
    std::vector<eng::Handle<eng::TextMesh>> rewardTextsList;
    eng::Handle<eng::GameObject> sparksParent;
    CoinAmount reward = 0;
    std::string truncatedRewardAmount;
    std::vector<eng::Handle<FinalTargetSpark>> finalTargetSparksList;
    std::vector<eng::Handle<eng::GameObject>> createdCoinsList;
    eng::Vec3 touchPosition{0};

    void SetupReward();
    void UpdateRewardText();
    void UpdateRewardTextString();
    void UpdateRewardTextSize();
    bool UpdatesTextAndTextSize() const { return updateRewardText && updateRewardTextSize; }

    void OnHit(const eng::Vec3& hitPosition);
    void CreateCoins(const CoinAmount& rewardAmount);
    void CollectCoins();

    // The greedy change for an amount over ascending template values: the picked template
    // indices (at most kMaxCoinsPerBurst passes) and what is left for the last coin.
    static std::vector<int> MakeChange(const std::vector<CoinAmount>& values, const CoinAmount& amount, CoinAmount& remainder);

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const eng::Collision& c) override;

    static void Reflect(eng::TypeBuilder<FinalTarget>& t);

private:
    struct Flight {
        eng::Handle<eng::GameObject> coin;
        CoinAmount value;
        eng::Vec3 start{0};
        float fromScale = 0, toScale = 0;
        float duration = 0.35f, elapsed = 0;
    };
    eng::Engine& Engine() const { return gameObject->GetWorld().GetEngine(); }

    std::vector<CoinAmount> createdCoinValues;  // beside createdCoinsList
    std::vector<Flight> flights;
};
