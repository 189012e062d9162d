/*
 * Turns body angles and ground contacts into flips, combos and coins. Update feeds the angle to
 * CheckForFlip, which sets justFlipped after a full turn. The next foot contact either scores
 * through AddFlip and CreateCoin or, like a body contact, breaks the combo. Each contact ends in
 * OnTouchedGroundInAnyWay, which clears the mid-air state. A handler with isAI set scores nothing
 * here and passes its contacts to the aiFeetTouchedGround and aiBodyTouchedGround callbacks.
 */
#include "game/scoring/FlipComboHandler.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneIO.h"
#include "engine/physics/Collider.h"
#include "game/core/LevelManager.h"
#include "game/core/QX_GAME.h"
#include "game/player/GameCore.h"
#include "game/player/QX_Controller.h"
#include "game/scoring/Coin.h"
#include "game/scoring/CoinChange.h"
#include "game/scoring/CoinTemplates.h"
#include "game/scoring/CoinValueGenerator.h"
#include "game/scoring/CueSound.h"
#include "game/scoring/FlipCoinUI.h"

void FlipComboHandler::Reflect(eng::TypeBuilder<FlipComboHandler>& t) {
    t.Field("doubleFlipsActivateFlipsAmount", &FlipComboHandler::doubleFlipsActivateFlipsAmount)
        .Field("comboMessagesParent", &FlipComboHandler::comboMessagesParent)
        .Field("doubleComboMessagesParent", &FlipComboHandler::doubleComboMessagesParent)
        .Field("footLanderDetector", &FlipComboHandler::footLanderDetector)
        .Field("landCorrectlyEffectPrefab", &FlipComboHandler::landCorrectlyEffectPrefab)
        .Field("leftFootFlame", &FlipComboHandler::leftFootFlame)
        .Field("rightFootFlame", &FlipComboHandler::rightFootFlame)
        .Field("comboMessagePrefabsList", &FlipComboHandler::comboMessagePrefabsList)
        .Field("doubleFlipComboMessagePrefab", &FlipComboHandler::doubleFlipComboMessagePrefab)
        .Field("landSoundsList", &FlipComboHandler::landSoundsList)
        .Field("flipSound", &FlipComboHandler::flipSound)
        .Field("flipCoinUIPrefab", &FlipComboHandler::flipCoinUIPrefab)
        .Field("isAI", &FlipComboHandler::isAI)
        .Field("feetJustTouchedGroundTimeOffset", &FlipComboHandler::feetJustTouchedGroundTimeOffset)
        .Field("bodyIsOffTheGroundTimeOffset", &FlipComboHandler::bodyIsOffTheGroundTimeOffset)
        .Field("isPushingTimeOffset", &FlipComboHandler::isPushingTimeOffset)
        .Field("flipTriggerOffset", &FlipComboHandler::flipTriggerOffset)
        .Method("UpdateFootFlames", &FlipComboHandler::UpdateFootFlames);
}

namespace {

// The ragdoll and the HUD are separate prefabs, so a handler whose message containers are not
// set finds them by name under the level play manager.
eng::GameObject* MessageParent(const eng::Handle<eng::GameObject>& set, const char* name) {
    if (eng::GameObject* go = set.Get()) return go;
    QX_GAME* game = QX_GAME::Instance();
    return game ? game->gameObject->FindChild(name) : nullptr;
}

// Uses the same order of sources as FinalTarget::SetupReward, so flip coins and pads scale with
// the same level; 0 when neither source exists.
int LevelCounter() {
    if (CoinValueGenerator::levelCounterSource) return CoinValueGenerator::levelCounterSource();
    LevelManager* lm = LevelManager::instance();
    return lm ? lm->fakeLevelCounter : 0;
}

}  // namespace

double FlipComboHandler::Now() const { return gameObject->GetWorld().GetEngine().time.time; }

// A controllerSource, when set, replaces the global controller entirely. Without a controller the
// result is false and out is left untouched, so callers see its defaults.
bool FlipComboHandler::ReadController(ControllerView& out) const {
    if (controllerSource) return controllerSource(out);
    QX_Controller* c = QX_Controller::Instance();
    if (!c) return false;
    out.angle = c->angle;
    out.state = c->currentState;
    out.reachedEnd = c->reachedEnd;
    out.finalFlip = c->finalFlip;
    eng::Rigidbody* body = c->bodyMain.Get();
    out.bodyMain = body ? body->gameObject : nullptr;
    return true;
}

// The callbacks capture a handle to this handler and check it on each call, because the detector
// and the collider handlers may outlive it.
void FlipComboHandler::Awake() {
    footFlamesList.clear();
    footFlamesList.push_back(leftFootFlame);
    footFlamesList.push_back(rightFootFlame);
    eng::Handle<FlipComboHandler> self(this);
    if (FootLanderDetector* d = footLanderDetector.Get()) {
        landedToken = d->OnLanded.Subscribe([self](eng::Vec3 p) {
            if (FlipComboHandler* h = self.Get()) h->OnFeetTouchedGround(p);
        });
        // Remembered so that OnDestroy unsubscribes from the detector that issued the token, even
        // if footLanderDetector has been changed since.
        subscribedDetector = d;
    }
    auto bodyContact = [self](const eng::Collision& c) {
        FlipComboHandler* h = self.Get();
        // Its own parts touching each other are no ground (a racer's body is tagged "AI").
        if (h && c.gameObject && !c.gameObject->CompareTag(h->gameObject->tag)) h->OnBodyTouchedGround();
    };
    // Only handlers already in the list at this point get the callbacks. Stay is hooked as well as
    // enter, so a resting body keeps renewing its ground contact.
    for (auto& ch : hitFloorColliderHandlersList)
        if (ColliderHandler* handler = ch.Get()) {
            handler->onCollisionEnterFunction = bodyContact;
            handler->onCollisionStayFunction = bodyContact;
        }
}

void FlipComboHandler::OnDestroy() {
    if (FootLanderDetector* d = subscribedDetector.Get()) d->OnLanded.Unsubscribe(landedToken);
    for (auto& ch : hitFloorColliderHandlersList)
        if (ColliderHandler* handler = ch.Get()) {
            handler->onCollisionEnterFunction = nullptr;
            handler->onCollisionStayFunction = nullptr;
        }
}

// The three delays are one-shot timers on scaled time; they are settled here, before anything
// reads the flags, so an event sees exactly the state its moment gives.
void FlipComboHandler::RefreshTimers() {
    const double now = Now();
    if (feetJustTouchedGround && now >= feetClearAt) feetJustTouchedGround = false;
    if (bodyIsTouchingGround && now >= bodyClearAt) bodyIsTouchingGround = false;
    // With an offset of 0.2, a push begun at 3.0 counts as pushing from 3.2, unless a pull cancels
    // it first.
    if (pushPending && now >= pushAt) {
        pushPending = false;
        isPushing = true;
    }
}

void FlipComboHandler::Update() {
    // Runs before the isAI exit, so a racer's flags expire as well.
    RefreshTimers();
    if (isAI) return;  // a racer's tilt scores nothing
    ControllerView view;
    if (ReadController(view)) CheckForFlip(view.angle, view.state, view.bodyMain);
}

void FlipComboHandler::OnStateChangeToPush() {
    pushPending = true;
    pushAt = Now() + isPushingTimeOffset;
}

// Clears the pending push too; otherwise its timer would set isPushing after the pull had begun.
void FlipComboHandler::OnStateChangeToPull() {
    pushPending = false;
    isPushing = false;
}

// Leaves the foot flames alone; UpdateFootFlames brings them in line with the new count.
void FlipComboHandler::SetFlipsCount(int amount) {
    flipsCount = amount;
    doingDoubleFlips = amount >= doubleFlipsActivateFlipsAmount;
}

void FlipComboHandler::UpdateFootFlames() { SetFootFlames(flipsCount); }

void FlipComboHandler::SetFootFlames(int level) {
    for (auto& f : footFlamesList)
        if (FootFlame* flame = f.Get()) flame->SetCurrentParticleEffect(level);
}

// Switching on may happen every frame while both angle windows stay marked, so a turn is counted
// only if finishedGoingThroughFlipThreshold was armed, and counting disarms it. Switching off
// clears the turn's progress but not that flag.
void FlipComboHandler::ToggleJustFlipped(bool on) {
    justFlipped = on;
    if (!on) {
        midAirFlipsCounter = 0;
        reachedFlipFirstTriggerOffset = false;
        reachedFlipSecondTriggerOffset = false;
        return;
    }
    if (finishedGoingThroughFlipThreshold) {
        finishedGoingThroughFlipThreshold = false;
        ++midAirFlipsCounter;
        gameObject->GetWorld().GetEngine().trace.Emit("flip", {{"midAirFlips", midAirFlipsCounter}});
    }
}

// The clip is compared too, so a source that is now playing something else does not count as the
// flip sound.
bool FlipComboHandler::FlipSoundSounding() const {
    const eng::AudioSource* s = flipSoundAudioSource.Get();
    return s && s->clip == flipSound && s->IsPlaying();
}

// Detects a turn from two angle windows just beyond -90 and 90, each flipTriggerOffset wide. With
// an offset of 30, a reading of 45 arms the count, 100 marks the second window and -100 marks the
// first, which completes the flip. Returning between a window and 0 unmarks it, so rocking back
// and forth over one side is no flip. Angles outside these ranges, and exactly 0, change nothing.
void FlipComboHandler::CheckForFlip(float a, PawnState state, eng::GameObject* bodyMain) {
    const float w = flipTriggerOffset;
    if (a >= -90 - w && a <= -90) {
        reachedFlipFirstTriggerOffset = true;
        // The body can stay in the window for many frames, so the sound starts only if it is not
        // already playing.
        if (state == PawnState::pull && !FlipSoundSounding()) {
            const float pitch = gameObject->GetWorld().GetEngine().random.Range(1.6f, 1.8f);
            flipSoundAudioSource = CueSound::Play(flipSound, 0.5f, false, pitch, bodyMain);
        }
    } else if (a > -90 && a < 0) {
        reachedFlipFirstTriggerOffset = false;
    }
    if (a >= 90 && a <= 90 + w) {
        reachedFlipSecondTriggerOffset = true;
    } else if (a > 0 && a < 90) {
        reachedFlipSecondTriggerOffset = false;
        // Armed only between 0 and 90, so the next turn cannot be counted until the body has
        // passed through that range again.
        finishedGoingThroughFlipThreshold = true;
    }
    if (reachedFlipFirstTriggerOffset && reachedFlipSecondTriggerOffset) ToggleJustFlipped(true);
}

void FlipComboHandler::OnFeetTouchedGround(const eng::Vec3& landPosition) {
    // A contact can arrive before this frame's Update, so expired flags are settled first.
    RefreshTimers();
    // While the flag holds, further foot contacts belong to the same landing.
    if (feetJustTouchedGround) return;
    if (isAI) {
        if (aiFeetTouchedGround) aiFeetTouchedGround();
        return;
    }
    HandlePlayerFeetTouchedGround(landPosition);
}

// Judges one landing. A clean one extends the combo, any other resets it as a body contact would,
// and both start the timers at the end.
void FlipComboHandler::HandlePlayerFeetTouchedGround(const eng::Vec3& landPosition) {
    ControllerView view;
    const bool haveController = ReadController(view);
    // Clean means a controller exists and is not in the def state, the body has not touched ground
    // recently, no push is active, a flip was completed and the end has not been reached.
    const bool clean = haveController && view.state != PawnState::def && !bodyIsTouchingGround && !isPushing &&
                       justFlipped && !view.reachedEnd;
    if (!clean) {
        OnBodyTouchedGround();
    } else {
        AddFlip(landPosition);
        eng::Engine& engine = gameObject->GetWorld().GetEngine();
        if (!landCorrectlyEffectPrefab.empty())
            if (eng::GameObject* fx = eng::InstantiatePrefab(engine, landCorrectlyEffectPrefab)) {
                fx->transform.SetPosition(landPosition + eng::Vec3(0, 0.05f, 0));
                fx->transform.SetRotation(eng::Quat(1, 0, 0, 0));
                engine.world.Destroy(fx, Coin::kEffectSeconds);  // a one-shot effect
            }
        // Comes after AddFlip, so the flames show the count that includes this landing.
        SetFootFlames(flipsCount);
        // midAirFlipsCounter is still intact here; OnTouchedGroundInAnyWay zeroes it below. Two or
        // more turns in one jump earn this message's score on top of the combo's.
        if (midAirFlipsCounter > 1 && !doubleFlipComboMessagePrefab.empty())
            if (eng::GameObject* go =
                    eng::InstantiatePrefab(engine, doubleFlipComboMessagePrefab,
                                          MessageParent(doubleComboMessagesParent, "DoubleComboMessages")))
                if (ComboMessage* m = go->GetComponentInChildren<ComboMessage>(true)) {
                    engine.trace.Emit("double_flip", {{"midAirFlips", midAirFlipsCounter}, {"message", m->messageLocalizationKey}});
                    if (QX_GAME* game = QX_GAME::Instance()) game->AddScore(m->score);
                }
        if (!landSoundsList.empty()) {
            const int i = engine.random.Range(0, static_cast<int>(landSoundsList.size()));
            CueSound::Play(landSoundsList[static_cast<size_t>(i)], 1, false, 1, view.bodyMain);
        }
    }
    // Without this flag the second foot would land with justFlipped already cleared, count as
    // unclean and break the combo just scored.
    feetJustTouchedGround = true;
    feetClearAt = Now() + feetJustTouchedGroundTimeOffset;
    OnTouchedGroundInAnyWay();
}

// Each contact moves bodyClearAt forward, so the body counts as off the ground only after
// bodyIsOffTheGroundTimeOffset has passed without one.
void FlipComboHandler::OnTouchedGroundInAnyWay() {
    bodyIsTouchingGround = true;
    bodyClearAt = Now() + bodyIsOffTheGroundTimeOffset;
    justFlipped = false;
    midAirFlipsCounter = 0;
    reachedFlipFirstTriggerOffset = false;
    reachedFlipSecondTriggerOffset = false;
}

// Breaks the combo. It can run again and again while the body rests, so the miss and the trace are
// guarded against repeats.
void FlipComboHandler::OnBodyTouchedGround() {
    RefreshTimers();
    if (isAI) {
        if (aiBodyTouchedGround) aiBodyTouchedGround();
        return;
    }
    // Kept for the trace, which is sent only if there was a combo to lose.
    const int broken = flipsCount;
    flipsCount = 0;
    doingDoubleFlips = 0 >= doubleFlipsActivateFlipsAmount;
    SetFootFlames(0);
    if (ComboMessage* m = currentComboMessage.Get()) {
        ControllerView view;
        ReadController(view);
        // Once the end or the final flip is reached, the message is removed without showing a
        // miss.
        if (view.reachedEnd || view.finalFlip) m->DestroyMe();
        else if (!m->missed) m->OnMiss();  // a resting body keeps touching: the miss plays once
    }
    if (broken > 0) gameObject->GetWorld().GetEngine().trace.Emit("combo_break", {{"flipsCount", broken}});
    OnTouchedGroundInAnyWay();
}

// Counts the flip, then shows the message for that count and pays its score and coin. With no
// message prefabs, or a prefab without a ComboMessage, the flip still counts but pays nothing.
void FlipComboHandler::AddFlip(const eng::Vec3& landPosition) {
    ++flipsCount;
    doingDoubleFlips = flipsCount >= doubleFlipsActivateFlipsAmount;
    if (comboMessagePrefabsList.empty()) {
        eng::Log::Warning("FlipComboHandler has no combo messages on " + gameObject->Path());
        return;
    }
    const int last = static_cast<int>(comboMessagePrefabsList.size()) - 1;
    // With three prefabs, flips 1, 2 and 3 use indices 0, 1 and 2, and the seventh flip stays at
    // 2.
    const int index = std::min(std::max(flipsCount - 1, 0), last);
    // The old message goes first, so only one combo message is current at a time.
    if (ComboMessage* old = currentComboMessage.Get()) old->DestroyMe();
    currentComboMessage = nullptr;
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    eng::GameObject* go =
        eng::InstantiatePrefab(engine, comboMessagePrefabsList[static_cast<size_t>(index)],
                                                MessageParent(comboMessagesParent, "ComboMessages"));
    ComboMessage* message = go ? go->GetComponentInChildren<ComboMessage>(true) : nullptr;
    if (!message) return;
    currentComboMessage = message;
    engine.trace.Emit("combo", {{"flipsCount", flipsCount},
                                {"message", message->messageLocalizationKey},
                                {"score", message->score}});
    if (QX_GAME* game = QX_GAME::Instance()) game->AddScore(message->score);
    CreateCoin(landPosition, *message);
}

// Pays for the flip and shows a coin for it. The value is computed once, so the coin, its label
// and the payment agree.
void FlipComboHandler::CreateCoin(const eng::Vec3& landPosition, ComboMessage& message) {
    const int n = coins::FlipCoinUnits(message.coinsMultiplier, LevelCounter());
    const CoinAmount value = CoinValueGenerator::GenerateCoinAmount(n).coinAmount;

    GameCore* core = GameCore::Instance();
    if (core && !core->rewardCoinPrefabs.empty()) {
        std::vector<CoinAmount> values;
        coins::TemplateValues(core->rewardCoinPrefabs, values);
        const int k = coins::AffordableTemplateIndex(values, value);
        eng::Engine& engine = gameObject->GetWorld().GetEngine();
        if (eng::GameObject* go = eng::InstantiatePrefab(engine, core->rewardCoinPrefabs[static_cast<size_t>(k)])) {
            const eng::Vec3 euler = go->transform.GetEulerAngles();
            go->transform.SetPosition(landPosition);
            // Only the turn about y is random; the template's x and z angles are kept.
            go->transform.SetEulerAngles({euler.x, engine.random.Range(0.0f, 360.0f), euler.z});
            if (auto* animator = go->GetComponentInChildren<eng::Animator>()) animator->SetEnabled(false);
            // A display only: the player standing on it must not pick it up and pay it twice.
            if (auto* col = go->GetComponent<eng::Collider>()) col->SetEnabled(false);
            if (Coin* coin = go->GetComponentInChildren<Coin>()) {
                // Must come before the label's Setup, which reads the value from the coin.
                coin->SetCoinValue(value);
                coin->PlayShortFlipAnimation();
                QX_GAME* game = QX_GAME::Instance();
                eng::GameObject* parent = game ? game->flipCoinsUIParent.Get() : nullptr;
                if (!flipCoinUIPrefab.empty() && parent)
                    if (eng::GameObject* label = eng::InstantiatePrefab(engine, flipCoinUIPrefab, parent))
                        if (auto* ui = label->GetComponentInChildren<FlipCoinUI>()) ui->Setup(coin);
            }
        }
    }
    // Outside the display branch, so the player is paid even when no coin could be shown.
    Coin::AddCoins(value);
}
