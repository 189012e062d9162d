// The coins a chest or a coin pad throws out: greedy change of the amount over the reward coin
// templates, starting from the largest template not above the amount (so a reward equal to a
// template is paid as that one coin), at most 25 coins with the rest riding on the last one,
// thrown up around the origin. Collect() flies them to the coin counter, each paying its value
// on arrival; Step() advances those flights and is called every frame by the owner.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/CoinAmount.h"

class CoinBurst {
public:
    static constexpr int kMaxCoins = 25;

    // The template indices of the change and what is left for the last coin.
    static std::vector<int> MakeChange(const std::vector<CoinAmount>& values, const CoinAmount& amount, CoinAmount& remainder);

    void Throw(eng::Engine& engine, const eng::Vec3& origin, const CoinAmount& amount);
    // One reward coin of that template and value thrown up around the origin, its pick-up trigger
    // off; nullptr when the template does not load. The final targets throw theirs the same way.
    static eng::GameObject* ThrowCoin(eng::Engine& engine, const std::string& prefab, const eng::Vec3& origin, const CoinAmount& value);
    void Collect(eng::Engine& engine);
    void Step(eng::Engine& engine);

    std::vector<eng::Handle<eng::GameObject>> coins;  // thrown, waiting to be collected

private:
    struct Flight {
        eng::Handle<eng::GameObject> coin;
        CoinAmount value;
        eng::Vec3 start{0};
        float fromScale = 0, toScale = 0;
        float duration = 0.35f, elapsed = 0;
    };
    std::vector<CoinAmount> values;  // beside coins
    std::vector<Flight> flights;
};
