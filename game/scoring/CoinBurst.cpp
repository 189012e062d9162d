/*
 * Turns an amount into coins and later into payments. Throw splits the amount with MakeChange and
 * spawns the coins, Collect turns the waiting coins into flights, and Step moves the flights and
 * pays them on arrival. The lists coins and values run in parallel and are filled and cleared
 * together. Collect itself pays nothing, so the owner must go on calling Step after it.
 */
#include "game/scoring/CoinBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/player/GameCore.h"
#include "game/scoring/Coin.h"
#include "game/scoring/CoinTemplates.h"
#include "game/ui/LevelEndHooks.h"

std::vector<int> CoinBurst::MakeChange(const std::vector<CoinAmount>& templateValues, const CoinAmount& amount, CoinAmount& remainder) {
    std::vector<int> picks;
    remainder = amount;
    if (templateValues.empty()) return picks;
    int k = 0;
    // The list must be in ascending order, as the scan stops at the first value above the amount.
    // With templates 1, 5, 10 and an amount of 7, k ends at 1.
    for (int i = 0; i < static_cast<int>(templateValues.size()); ++i) {
        if (templateValues[static_cast<size_t>(i)] > amount) break;
        k = i;
    }
    // From 25 up the cap is used without get_si, since a large amount may not fit a long.
    const long passes = amount < kMaxCoins ? std::max(0L, amount.get_si()) : kMaxCoins;
    // k only goes down, as the remainder only shrinks: 7 becomes 5, 1, 1. An amount of 1000 hits
    // the cap with 25 coins of 10 and leaves 750.
    for (long pass = 0; pass < passes && remainder > 0; ++pass) {
        while (k >= 0 && templateValues[static_cast<size_t>(k)] > remainder) --k;
        if (k < 0) break;  // nothing fits: the rest rides on the last coin
        picks.push_back(k);
        remainder -= templateValues[static_cast<size_t>(k)];
    }
    return picks;
}

void CoinBurst::Throw(eng::Engine& engine, const eng::Vec3& origin, const CoinAmount& amount) {
    GameCore* core = GameCore::Instance();
    if (!core || core->rewardCoinPrefabs.empty() || amount <= 0) return;
    std::vector<CoinAmount> templateValues;
    coins::TemplateValues(core->rewardCoinPrefabs, templateValues);
    CoinAmount remainder;
    std::vector<int> picks = MakeChange(templateValues, amount, remainder);
    // Here the amount is below the smallest template: with 3 against a template of 5, remainder is
    // -2 and the one coin gets 5 - 2 = 3.
    if (picks.empty()) {
        picks.push_back(0);
        remainder = amount - templateValues[0];
    }
    for (size_t i = 0; i < picks.size(); ++i) {
        const auto k = static_cast<size_t>(picks[i]);
        CoinAmount value = templateValues[k];
        // The last coin takes what is left, so the picked values add up to the amount: 10 + 750 =
        // 760 in the case of 1000.
        if (remainder != 0 && i + 1 == picks.size()) value += remainder;
        if (eng::GameObject* coin = ThrowCoin(engine, core->rewardCoinPrefabs[k], origin, value)) {
            coins.emplace_back(coin);
            values.push_back(value);
        }
    }
}

eng::GameObject* CoinBurst::ThrowCoin(eng::Engine& engine, const std::string& prefab, const eng::Vec3& origin, const CoinAmount& value) {
    eng::GameObject* coin = eng::InstantiatePrefab(engine, prefab);
    if (!coin) return nullptr;
    const eng::Vec3 euler = coin->transform.GetEulerAngles();
    coin->transform.SetPosition(origin);
    coin->transform.SetEulerAngles({euler.x, engine.random.Range(0.0f, 360.0f), euler.z});
    if (Coin* c = coin->GetComponent<Coin>()) {
        c->isRewardCoin = true;
        c->SetCoinValue(value);
    }
    // Paid by whoever threw it (the win screen's collect, a fly to the counter): the body
    // beside it must not pick it up through its trigger.
    if (eng::Collider* trigger = coin->GetComponent<eng::Collider>()) trigger->SetEnabled(false);
    // The square root spreads the landing points evenly over a disc of radius 1.5; a plain random
    // radius would crowd them at the centre.
    const float r = std::sqrt(engine.random.Value()), a = engine.random.Range(0.0f, 360.0f) * eng::kDeg2Rad;
    const eng::Vec3 to = origin + eng::Vec3(1.5f * r * std::cos(a), engine.random.Range(1.0f, 1.7f), 1.5f * r * std::sin(a));
    const float duration = engine.random.Range(0.3f, 0.5f), idle = engine.random.Range(0.3f, 0.6f);
    eng::Tweens::NewSequence().Append(eng::Tweens::Move(coin, to, duration)).AppendInterval(idle).SetTarget(coin);
    return coin;
}

void CoinBurst::Collect(eng::Engine& engine) {
    for (size_t i = 0; i < coins.size(); ++i) {
        eng::GameObject* coin = coins[i].Get();
        if (!coin) continue;
        // The throw must end first, or it would go on moving the coin against the flight that
        // starts from here.
        eng::Tweens::KillAll(coin);
        Flight f;
        f.coin = coin;
        f.value = values[i];
        f.start = coin->transform.GetPosition();
        // Read before the halving below: a coin of scale 2 flies from 1 up to 2.
        f.toScale = coin->transform.GetLocalScale().x;
        coin->transform.SetLocalScale(coin->transform.GetLocalScale() * 0.5f);
        f.fromScale = coin->transform.GetLocalScale().x;
        f.duration = engine.random.Range(0.3f, 0.4f);
        flights.push_back(std::move(f));
    }
    coins.clear();
    values.clear();
}

void CoinBurst::Step(eng::Engine& engine) {
    if (flights.empty()) return;
    const float dt = static_cast<float>(engine.time.deltaTime);
    for (size_t i = 0; i < flights.size();) {
        Flight& f = flights[i];
        eng::GameObject* coin = f.coin.Get();
        // A coin destroyed on its way is dropped without payment. Erasing brings the next flight
        // to index i, so i stays put here and after an arrival.
        if (!coin) {
            flights.erase(flights.begin() + static_cast<long>(i));
            continue;
        }
        f.elapsed += dt;
        const float u = std::min(f.elapsed / f.duration, 1.0f), eased = 2 * u - u * u;
        const eng::Vec3 target = LevelEndHooks::CoinCounterWorldPoint(f.start);
        coin->transform.SetPosition(f.start + (target - f.start) * eased);
        coin->transform.SetLocalScale(eng::Vec3(f.fromScale + (f.toScale - f.fromScale) * eased));
        if (u >= 1) {
            LevelEndHooks::PlaySound("collectCoinSound", 1, engine.random.Range(0.9f, 1.1f));
            LevelEndHooks::AddCoins(f.value);
            engine.world.Destroy(coin);
            flights.erase(flights.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}
