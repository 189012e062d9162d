/*
 * Works out a pad's coin reward, labels it, and pays it out as coins. Start computes the reward
 * and labels before anything can be paid. A landing then runs from OnCollisionEnter through OnHit
 * to CreateCoins, which splits the reward with MakeChange and parks the coins in createdCoinsList.
 * CollectCoins later turns the parked coins into flights, and Update moves them and credits each
 * one on arrival. createdCoinsList and createdCoinValues are parallel lists, so they must grow and
 * be cleared together.
 */
#include "game/scoring/FinalTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "engine/view/Camera.h"
#include "engine/view/MeshRenderer.h"
#include "game/core/LevelManager.h"
#include "game/core/Utils.h"
#include "game/player/GameCore.h"
#include "game/player/QX_Controller.h"
#include "game/scoring/Coin.h"
#include "game/scoring/CoinBurst.h"
#include "game/scoring/CoinTemplates.h"
#include "game/scoring/CoinValueGenerator.h"
#include "game/ui/LevelEndHooks.h"
#include "game/ui/LevelWinUI.h"
#include "game/world/QX_CameraSystem.h"

void FinalTarget::Reflect(eng::TypeBuilder<FinalTarget>& t) {
    t.Field("hasReward", &FinalTarget::hasReward)
        .Field("rewardMultiplier", &FinalTarget::rewardMultiplier)
        .Field("updateRewardText", &FinalTarget::updateRewardText)
        .Field("updateRewardTextString", &FinalTarget::updateRewardTextString)
        .Field("updateRewardTextSize", &FinalTarget::updateRewardTextSize)
        .Field("baseFontScale", &FinalTarget::baseFontScale)
        .Field("rewardTextsList", &FinalTarget::rewardTextsList)
        .Field("sparksParent", &FinalTarget::sparksParent)
        .Method("SetupReward", &FinalTarget::SetupReward)
        .Method("UpdateRewardText", &FinalTarget::UpdateRewardText)
        .Method("CollectCoins", &FinalTarget::CollectCoins);
}

// SetupReward has to run before UpdateRewardText, because the labels are written from
// truncatedRewardAmount. With hasReward off, the reward and its text keep their current values,
// and the labels are still refreshed from them.
void FinalTarget::Start() {
    finalTargetSparksList.clear();
    for (FinalTargetSpark* s : Utils::GetChildrenWithComponent<FinalTargetSpark>(sparksParent.Get())) finalTargetSparksList.emplace_back(s);
    if (hasReward) SetupReward();
    UpdateRewardText();
    // Room for four full bursts, to spare Update's list reallocations; it is not a limit.
    flights.reserve(kMaxCoinsPerBurst * 4);
}

// The level comes from levelCounterSource if one is set, else from the LevelManager, else it stays
// 0. For level 4 and multiplier 3 the generator is asked for (2 * 4 + 2) * 3 = 30.
void FinalTarget::SetupReward() {
    int level = 0;
    if (CoinValueGenerator::levelCounterSource) level = CoinValueGenerator::levelCounterSource();
    else if (LevelManager* flow = LevelManager::instance()) level = flow->fakeLevelCounter;
    // Clamped first, because 2 * level + 2 is computed in plain int and becomes a CoinAmount only
    // afterwards.
    level = std::clamp(level, -LevelManager::kMaxLevelCounter, LevelManager::kMaxLevelCounter);
    const CoinStruct c = CoinValueGenerator::GenerateCoinAmount(CoinAmount(2 * level + 2) * rewardMultiplier, level);
    reward = c.coinAmount;
    truncatedRewardAmount = c.coinText;
}

void FinalTarget::UpdateRewardText() {
    if (!updateRewardText) return;
    if (updateRewardTextSize) UpdateRewardTextSize();
    if (updateRewardTextString) UpdateRewardTextString();
}

void FinalTarget::UpdateRewardTextString() {
    for (auto& h : rewardTextsList)
        if (eng::TextMesh* text = h.Get()) text->text = truncatedRewardAmount;
}

// Cancels the pad's uneven stretch so the labels keep their proportions. For a pad scaled x = 2, z
// = 4 and a base of 2.5, the factors are 2.5 and 1.25, and both axes end at 5 once the pad's scale
// is applied. The label's y axis is matched to the pad's z.
void FinalTarget::UpdateRewardTextSize() {
    const eng::Vec3 s = transform().GetLocalScale();
    const float m = std::min(s.x, s.z);
    // Only a positive axis is divided by; zero or a negative value is multiplied instead, so there
    // is no division by zero.
    auto factor = [&](float axis) { return axis > 0 ? baseFontScale * m / axis : baseFontScale * m * axis; };
    const eng::Vec3 scale{factor(s.x), factor(s.z), 1};
    for (auto& h : rewardTextsList)
        if (eng::TextMesh* text = h.Get()) text->transform().SetLocalScale(scale);
}

void FinalTarget::OnCollisionEnter(const eng::Collision& c) {
    QX_Controller* controller = QX_Controller::Instance();
    if (!controller) return;
    // A kinematic main body counts as already landed, so its further contacts are ignored and
    // cannot pay again.
    eng::Rigidbody* body = controller->bodyMain.Get();
    if ((body && body->isKinematic) || !c.gameObject || c.gameObject->tag != "Player") return;
    if (MuscleController* muscles = controller->muscleController.Get()) muscles->Freeze();
    else if (body) body->isKinematic = true;

    // Without contact points, the position of the object that touched stands in for the first one.
    const eng::Vec3 p = c.contacts.empty() ? c.gameObject->transform.GetPosition() : c.contacts.front().point;
    eng::RaycastHit hit;
    // The cast starts 1 above the contact and runs 5 down, so it reaches 4 below it. The pad it
    // finds gets the hit, which may not be the pad that received this collision.
    if (eng::Physics::SphereCast(p + eng::Vec3(0, 1, 0), 0.01f, eng::Vec3(0, -1, 0), hit, 5, eng::Layers::GetMask({"finalTarget"}),
                                 eng::QueryTriggerInteraction::Ignore)) {
        eng::GameObject* go = hit.gameObject();
        if (FinalTarget* pad = go ? go->GetComponent<FinalTarget>() : nullptr) pad->OnHit(hit.point);
        return;  // another object of the layer: the body stays frozen and nothing is paid
    }
    // The cast found nothing, so the pad that was touched takes the hit itself.
    OnHit(p);
}

void FinalTarget::OnHit(const eng::Vec3& hitPosition) {
    // Stored before CreateCoins, which throws the coins from this point.
    touchPosition = hitPosition;
    LevelWinUI* win = LevelWinUI::Active();
    if (win) win->earnedCoinsAmount += reward;
    Engine().trace.Emit("final_target", {{"reward", ToDecimal(reward)}, {"multiplier", rewardMultiplier}});

    eng::MeshRenderer* mesh = gameObject->GetComponent<eng::MeshRenderer>();
    if (!mesh) mesh = gameObject->GetComponentInChildren<eng::MeshRenderer>();
    if (mesh) {
        // Read before the mesh turns white, since this is the colour the tween fades back to.
        const eng::Color original = mesh->GetColor();
        mesh->SetColor({1, 1, 1, 1});
        eng::Tweens::Field(mesh, &eng::MeshRenderer::color, original, 0.4f).SetEase(eng::Ease::Linear);
    }
    if (GameCore* core = GameCore::Instance())
        if (eng::Text* banner = core->finalFlip.Get()) eng::Tweens::Scale(banner->gameObject, 0.0f, 0.3f).SetEase(eng::Ease::InBack);

    CreateCoins(reward);
    for (auto& h : finalTargetSparksList)
        if (FinalTargetSpark* s = h.Get()) s->PlayParticleSystem(2);
    if (QX_CameraSystem* camera = QX_CameraSystem::Instance()) camera->OnPlayerTouchedFinalTarget();
    if (win) win->touchedFinalTarget = this;
}

// Starts at the largest value strictly below the amount and moves to smaller ones as the remainder
// shrinks. For values 1, 5, 10 and an amount of 17 it picks 10, 5, 1, 1 and leaves 0. For 1000 it
// picks 10 twenty-five times and leaves 750. The values must be ascending.
std::vector<int> FinalTarget::MakeChange(const std::vector<CoinAmount>& values, const CoinAmount& amount, CoinAmount& remainder) {
    std::vector<int> picks;
    remainder = amount;
    if (values.empty()) return picks;
    // If even the smallest value is not below the amount, k stays at the largest and the loop has
    // to walk down from there.
    int k = static_cast<int>(values.size()) - 1;
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        if (!(values[static_cast<size_t>(i)] < amount)) break;
        k = i;
    }
    // The amount is compared before get_si narrows it to a long. Stepping down to a smaller value
    // uses up a pass too, so there can be fewer picks than passes.
    const long passes = amount < kMaxCoinsPerBurst ? std::max(0L, amount.get_si()) : kMaxCoinsPerBurst;
    for (long pass = 0; pass < passes && remainder > 0; ++pass) {
        if (remainder >= values[static_cast<size_t>(k)]) {
            picks.push_back(k);
            remainder -= values[static_cast<size_t>(k)];
            continue;
        }
        while (k >= 0 && values[static_cast<size_t>(k)] > remainder) --k;
        if (k < 0) break;  // nothing fits: the rest rides on the last coin
    }
    return picks;
}

// Makes coins whose values sum to the reward. The sound plays even when there are no templates or
// nothing to pay.
void FinalTarget::CreateCoins(const CoinAmount& rewardAmount) {
    LevelEndHooks::PlaySound("spawnFinalTargetCoinsSound");
    GameCore* core = GameCore::Instance();
    if (!core || core->rewardCoinPrefabs.empty() || rewardAmount <= 0) return;
    eng::Engine& engine = Engine();
    std::vector<CoinAmount> values;
    coins::TemplateValues(core->rewardCoinPrefabs, values);
    CoinAmount remainder;
    std::vector<int> picks = MakeChange(values, rewardAmount, remainder);
    if (picks.empty()) {
        // Not even the smallest coin fits: one of it carries the whole reward.
        picks.push_back(0);
        // This may be negative: for a reward of 3 and a smallest coin of 5 it is -2, and 5 - 2
        // gives the coin its value of 3.
        remainder = rewardAmount - values[0];
    }
    for (size_t i = 0; i < picks.size(); ++i) {
        const auto k = static_cast<size_t>(picks[i]);
        CoinAmount value = values[k];
        // Testing for != 0 rather than > 0 lets that negative remainder through as well.
        if (remainder != 0 && i + 1 == picks.size()) value += remainder;
        // They wait for the win screen's collect beside the frozen body.
        if (eng::GameObject* coin = CoinBurst::ThrowCoin(engine, core->rewardCoinPrefabs[k], touchPosition, value)) {
            // Both lists are pushed only for a coin that was really created, which keeps their
            // indices aligned for CollectCoins.
            createdCoinsList.emplace_back(coin);
            createdCoinValues.push_back(value);
        }
    }
}

// Turns the waiting coins into flights. The lists are emptied at the end, so a second call finds
// nothing to send.
void FinalTarget::CollectCoins() {
    eng::Engine& engine = Engine();
    for (size_t i = 0; i < createdCoinsList.size(); ++i) {
        eng::GameObject* coin = createdCoinsList[i].Get();
        if (!coin) continue;
        // Running tweens would otherwise go on changing the coin while Update moves it.
        eng::Tweens::KillAll(coin);
        Flight f;
        f.coin = coin;
        f.value = createdCoinValues[i];
        f.start = coin->transform.GetPosition();
        // Taken before the scale is halved, so the coin starts at half size and grows back to full
        // size in flight.
        f.toScale = coin->transform.GetLocalScale().x;
        coin->transform.SetLocalScale(coin->transform.GetLocalScale() * 0.5f);
        f.fromScale = coin->transform.GetLocalScale().x;
        f.duration = engine.random.Range(0.3f, 0.4f);
        flights.push_back(std::move(f));
    }
    createdCoinsList.clear();
    createdCoinValues.clear();
}

void FinalTarget::Update() {
    if (flights.empty()) return;
    eng::Engine& engine = Engine();
    const float dt = static_cast<float>(engine.time.deltaTime);
    // Fast at first, then slowing: halfway through the time, u = 0.5 gives 0.75 of the way.
    auto ease = [](float a, float b, float u) { return a + (b - a) * (2 * u - u * u); };
    for (size_t i = 0; i < flights.size();) {
        Flight& f = flights[i];
        eng::GameObject* coin = f.coin.Get();
        // A coin that is already gone is dropped without reaching AddCoins. The index stays put
        // after an erase because the next flight moves into this slot.
        if (!coin) {
            flights.erase(flights.begin() + static_cast<long>(i));
            continue;
        }
        f.elapsed += dt;
        const float u = std::min(f.elapsed / f.duration, 1.0f);
        // Asked again each frame, so the coin follows the counter's world point if that moves.
        const eng::Vec3 target = LevelEndHooks::CoinCounterWorldPoint(f.start);
        coin->transform.SetPosition(f.start + (target - f.start) * (2 * u - u * u));
        coin->transform.SetLocalScale(eng::Vec3(ease(f.fromScale, f.toScale, u)));
        if (u >= 1) {
            LevelEndHooks::PlaySound("collectCoinSound", 1, engine.random.Range(0.9f, 1.1f));
            // The value is credited before the erase, which invalidates the reference f.
            LevelEndHooks::AddCoins(f.value);
            engine.world.Destroy(coin);
            flights.erase(flights.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}
