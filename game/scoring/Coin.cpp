/*
 * Takes a coin from set-up to payment. Awake copies look and value from a template, Start spins
 * it, and a touch by the player leads through CollectCoin to CollectRoutine, which flies the coin
 * to the counter and then calls AddCoins. The static methods keep the total in DataManager and
 * rewrite the counters from it, so other code can pay coins without having a Coin. The flag
 * collecting lets one pick-up through per coin.
 */
#include "game/scoring/Coin.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneIO.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/view/MeshRenderer.h"
#include "game/core/DataManager.h"
#include "game/core/QX_GAME.h"
#include "game/player/GameCore.h"
#include "game/scoring/CoinChange.h"
#include "game/scoring/CoinTemplates.h"
#include "game/scoring/CoinValueGenerator.h"
#include "game/scoring/CueSound.h"

const CoinAmount& Coin::GetCoinValue() {
    // 0 doubles as "not read yet", so a coin whose text says 0 parses it again on each call, and
    // bad text is logged each time.
    if (coinValue == 0 && !coinValueString.empty()) {
        CoinAmount parsed;
        if (CoinAmountFromDecimal(coinValueString, parsed)) coinValue = parsed;
        else eng::Log::Error("Coin value is not a decimal integer: \"" + coinValueString + "\" on " + gameObject->Path());
    }
    return coinValue;
}

void Coin::Awake() {
    if (!isRewardCoin) SetupCoinInformation();
}

void Coin::SetupCoinInformation() {
    GameCore* core = GameCore::Instance();
    // Without a GameCore or templates the coin keeps its own look and coinValueString.
    if (!core || core->coinPrefabs.empty()) return;
    const CoinAmount amount = CoinValueGenerator::GenerateCoinAmount(1).coinAmount;
    std::vector<CoinAmount> values;
    coins::TemplateValues(core->coinPrefabs, values);
    const int c = coins::LevelCoinTemplateIndex(values, amount);
    // c is found in values but used on coinPrefabs: the two lists must stay in the same order.
    Coin* tpl = coins::TemplateCoin(core->coinPrefabs[static_cast<size_t>(c)]);
    if (!tpl || tpl == this) return;

    eng::Transform& from = tpl->gameObject->transform;
    eng::Transform& to = gameObject->transform;
    if (auto* src = tpl->gameObject->GetComponentInChildren<eng::MeshRenderer>(true))
        if (auto* dst = gameObject->GetComponentInChildren<eng::MeshRenderer>(true)) {
            dst->mesh = src->mesh;
            dst->model = src->model;
            dst->color = src->color;
            dst->texture = src->texture;
        }
    to.SetLocalRotation(from.GetLocalRotation());
    to.SetLocalScale(from.GetLocalScale() * kLevelCoinScale);
    // The amount only picks the look; the coin is worth its template's value.
    coinValue = tpl->GetCoinValue();
}

void Coin::Start() {
    // A relative turn of 360 degrees ends where it began, so the endless restart shows no jump,
    // and linear easing keeps the speed even across it.
    if (rotate && !rotTween.IsActive())
        rotTween = eng::Tweens::Rotate(gameObject, {0, 360, 0}, 2, eng::RotateMode::FastBeyond360)
                       .SetRelative()
                       .SetEase(eng::Ease::Linear)
                       .SetLoops(-1, eng::LoopType::Restart);
}

void Coin::OnTriggerEnter(eng::Collider& other) {
    if (collecting || other.gameObject->layer != eng::Layers::NameToLayer("Player")) return;
    // Collected once: the trigger goes off before anything else can touch it.
    if (auto* own = gameObject->GetComponent<eng::Collider>()) own->SetEnabled(false);
    if (!isRewardCoin) gameObject->GetWorld().GetEngine().trace.Emit("pickup", {{"value", ToDecimal(GetCoinValue())}});
    CollectCoin();
}

void Coin::CollectCoin() {
    // CollectCoin can also be called without the trigger, so it has its own guard; a second
    // routine would pay the coin twice.
    if (collecting) return;
    collecting = true;
    StartRoutine(CollectRoutine());
}

eng::Routine Coin::CollectRoutine() {
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    QX_GAME* game = QX_GAME::Instance();
    if (game) CueSound::Play(game->collectCoinSound, 1, false, engine.random.Range(0.9f, 1.1f));
    eng::Transform& tr = gameObject->transform;
    if (!collectCoinFXPrefab.empty())
        if (eng::GameObject* fx = eng::InstantiatePrefab(engine, collectCoinFXPrefab)) {
            fx->transform.SetPosition(tr.GetPosition());
            fx->transform.SetRotation(eng::Quat(1, 0, 0, 0));
            engine.world.Destroy(fx, kEffectSeconds);  // a one-shot effect
        }

    const float targetScale = tr.GetLocalScale().x;
    const float startScale = 0.5f * targetScale;
    const eng::Vec3 local = tr.GetLocalScale();
    const eng::Vec3 direction = glm::length(local) > 1e-5f ? glm::normalize(local) : eng::Vec3(0);
    const double began = engine.time.time;
    const eng::Vec3 start = tr.GetPosition();
    for (;;) {
        const float u = std::min(static_cast<float>((engine.time.time - began) / kCollectSeconds), 1.0f);
        // Ease-out: after 0.2 of the 0.4 s, u is 0.5 and k is 0.75, so the coin leaves fast and
        // slows near the counter.
        const float k = 2 * u - u * u;
        // The target is asked for again each frame, so the flight follows a counter that moves in
        // the world; with no QX_GAME it stays at start and the coin is still paid.
        eng::Vec3 target = start;
        if (QX_GAME* g = QX_GAME::Instance()) g->CoinCounterWorldPoint(target);
        tr.SetPosition(start + (target - start) * k);
        tr.SetLocalScale(direction * (startScale + (targetScale - startScale) * k));
        if (u >= 1) break;
        co_await eng::NextFrame();
    }
    AddCoins(GetCoinValue());
    eng::TweenBase::KillAll(gameObject);
    engine.world.Destroy(gameObject);
}

void Coin::PlayShortFlipAnimation() {
    // The endless spin would otherwise write the same rotation as the turn below.
    rotTween.Kill();
    rotTween = eng::Tweens::Rotate(gameObject, {0, 720, 0}, 1, eng::RotateMode::FastBeyond360)
                   .SetRelative()
                   .SetEase(eng::Ease::InCubic);
    eng::Handle<eng::GameObject> self(gameObject);
    eng::Tweens::Move(gameObject, gameObject->transform.GetPosition() + eng::Vec3(0, 1, 0), 0.5f)
        .SetEase(eng::Ease::OutBounce)
        .OnComplete([self] {
            // 0.5 s of hop plus this 0.5 s matches the 1 s turn and shrink, so the coin goes once
            // it has shrunk to nothing; the handle covers a coin destroyed earlier.
            eng::Tweens::DelayedCall(0.5f, [self] {
                if (eng::GameObject* go = self.Get()) go->GetWorld().Destroy(go);
            });
        });
    eng::Tweens::Scale(gameObject, 0.0f, 1).SetEase(eng::Ease::InQuad);
}

void Coin::AddCoins(const CoinAmount& amount) {
    DataManager* data = DataManager::instance();
    // With no DataManager the amount is logged and dropped, not kept for later.
    if (!data) {
        eng::Log::Warning("Coins added without player data: " + ToDecimal(amount));
        return;
    }
    data->coinsAmount += amount;
    UpdateCoinsUI();
    if (eng::Engine* e = eng::Engine::Current()) e->trace.Emit("coins", {{"total", ToDecimal(data->coinsAmount)}});
}

void Coin::UpdateCoinsUI() {
    if (QX_GAME* game = QX_GAME::Instance()) UpdateCoinsUI(*game);
}

void Coin::UpdateCoinsUI(QX_GAME& game) {
    DataManager* data = DataManager::instance();
    if (!data) return;
    const std::string text = CoinValueGenerator::AbbreviateCoinValue(data->coinsAmount).coinText;
    for (auto& h : game.coinCounterTextsList)
        if (eng::Text* t = h.Get()) t->text = text;
}
