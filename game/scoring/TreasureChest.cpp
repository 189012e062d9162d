/*
 * Runs the chest as a chain of events and realtime delays: the trigger relay starts it, a timer
 * plays the lid, the lid's animation event throws the coins and a second timer leads to the win
 * screen. One flag guards the touch and another the opening, so neither half runs twice. The
 * reward is fixed in Setup, and the same amount goes to the win screen and to the burst, which
 * Update steps forward.
 */
#include "game/scoring/TreasureChest.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "game/core/LevelManager.h"
#include "game/player/QX_Controller.h"
#include "game/scoring/CoinValueGenerator.h"
#include "game/scoring/ComboMessage.h"
#include "game/scoring/FlipComboHandler.h"
#include "game/ui/LevelWinUI.h"
#include "game/world/QX_CameraSystem.h"

void TreasureChest::Start() { Setup(); }

void TreasureChest::Setup() {
    rewardAmount = GetRewardAmount();
    // The callback holds a handle instead of a raw pointer, so a trigger that fires after the
    // chest is destroyed does nothing.
    if (ColliderHandler* relay = playerTriggerColliderHandler.Get())
        relay->onTriggerEnterFunction = [self = eng::Handle<TreasureChest>(this)](eng::Collider& c) {
            if (TreasureChest* chest = self.Get()) chest->OnPlayerTriggerEnter(c);
        };
}

CoinAmount TreasureChest::GetRewardAmount() const {
    int level = 0;
    if (CoinValueGenerator::levelCounterSource) level = CoinValueGenerator::levelCounterSource();
    else if (LevelManager* flow = LevelManager::instance()) level = flow->fakeLevelCounter;
    // The base is the multiplier times the level counted from one: multiplier 3 at counter 4
    // passes 3 x 5 = 15. Without a counter source or a level manager the level is 0.
    return CoinValueGenerator::GenerateCoinAmount(CoinAmount(rewardMultiplier) * (level + 1), level).coinAmount;
}

void TreasureChest::Trace(const char* state) {
    gameObject->GetWorld().GetEngine().trace.Emit("chest", {{"state", state}, {"reward", ToDecimal(rewardAmount)}});
}

void TreasureChest::OnPlayerTriggerEnter(eng::Collider& other) {
    if (playerTriggeredChest || !other.gameObject->CompareTag("Player")) return;
    // Set before the sequence starts, so further colliders of the same body can't add the reward
    // again.
    playerTriggeredChest = true;
    StartOpenChestSequence();
}

void TreasureChest::StartOpenChestSequence() {
    Trace("touched");
    QX_Controller* controller = QX_Controller::Instance();
    if (controller)
        if (MuscleController* muscles = controller->muscleController.Get()) muscles->Freeze();
    LevelWinUI* win = LevelWinUI::Active();
    if (win) win->earnedCoinsAmount += rewardAmount;
    // Scheduled by name, like ShowVictoryScreen below, so a renamed method must be changed here
    // and in Reflect.
    InvokeRealtime("OpenChest", 1);
    if (QX_CameraSystem* camera = QX_CameraSystem::Instance()) camera->OnPlayerTouchedTreasureChest();
    if (eng::GameObject* vfx = touchChestVFX.Get())
        if (eng::GameObject* copy = eng::CloneObject(gameObject->GetWorld().GetEngine(), vfx)) {
            // The copy is placed before it is switched on, so it does not start at another spot.
            copy->transform.SetPositionAndRotation(vfx->transform.GetPosition(), vfx->transform.GetRotation());
            copy->SetActive(true);
        }
    if (win) win->touchedTreasureChest = this;
    if (controller)
        if (auto* combo = dynamic_cast<FlipComboHandler*>(controller->flipComboHandler.Get()))
            if (ComboMessage* message = combo->currentComboMessage.Get()) message->gameObject->SetActive(false);
}

void TreasureChest::OpenChest() {
    if (eng::Animator* animator = chestAnimator.Get()) animator->Play("Open");
}

void TreasureChest::OnChestStartedOpening() {
    // The lid's animation event: it may come again if the state is replayed; the chest opens once.
    if (opened) return;
    opened = true;
    Trace("opening");
    CreateCoins();
    InvokeRealtime("ShowVictoryScreen", 1);
}

void TreasureChest::ShowVictoryScreen() {
    // With a camera system present, showing the win screen is left to it; the window is opened
    // directly only when there is none.
    if (QX_CameraSystem* camera = QX_CameraSystem::Instance()) camera->ShowVictoryScreen();
    else if (LevelWinUI* win = LevelWinUI::Active()) win->ShowWindow();
}

void TreasureChest::CreateCoins() {
    Trace("burst");
    burst.Throw(gameObject->GetWorld().GetEngine(), transform().GetPosition(), rewardAmount);
}

void TreasureChest::CollectCoins() { burst.Collect(gameObject->GetWorld().GetEngine()); }

void TreasureChest::Update() { burst.Step(gameObject->GetWorld().GetEngine()); }
