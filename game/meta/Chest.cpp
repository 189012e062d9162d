/*
 * Runs a chest from its closed, giggling state through a tap to the reward card. Setup must come
 * first, as it clears the last round and wires the button; a tap then asks the room view to spend
 * a key, OpenChest starts the animation, and the animation's event reaches ChestOpened, which
 * informs the view and shows the card.
 */
#include "game/meta/Chest.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "engine/haptics/Haptics.h"
#include "game/meta/ChestRoomView.h"

// Leftover triggers are cleared so that an old giggle or open cannot fire after the show. Stopping
// the loop first keeps a second one from running beside it.
void ChestVisual::ShowClosed(float startDelay) {
    gameObject->SetActive(true);
    if (eng::Animator* a = animator.Get()) {
        a->ResetTrigger(kGiggle);
        a->ResetTrigger(kOpen);
        a->SetTrigger(kShow);
    }
    StopLoop();
    loop = StartRoutine(IdleLoop(startDelay));
}

// With a start delay of 0.5 and a loop time of 2, the first giggle comes after 2.5 seconds.
// isAlive is tested again after the wait because the chest may have been opened meanwhile.
eng::Routine ChestVisual::IdleLoop(float startDelay) {
    isAlive = true;
    co_await eng::WaitForSeconds(startDelay);
    while (isAlive) {
        co_await eng::WaitForSeconds(timeBetweenLoop);
        eng::Animator* a = animator.Get();
        if (!a) co_return;
        if (isAlive) a->SetTrigger(kGiggle);
    }
}

void ChestVisual::StopLoop() {
    isAlive = false;
    if (loop) StopRoutine(loop);
    loop = 0;
}

void ChestVisual::Open() {
    StopLoop();
    if (eng::Animator* a = animator.Get()) a->SetTrigger(kOpen);
}

void ChestHidder::Show(const RewardInfo& reward) {
    if (eng::Image* i = image.Get(); i && !reward.Sprite.empty()) {
        i->sprite = reward.Sprite;
        i->color = {1, 1, 1, 1};
    }
    if (eng::Text* t = text.Get()) t->text = std::to_string(reward.Amount);
    if (eng::Animator* a = animator.Get()) a->SetTrigger("Open");
}

void Chest::Setup(float startDelay, ChestRoomView* view) {
    // A card left from the last opening would cover the closed chest.
    if (ChestHidder* old = chestHidder.Get()) gameObject->GetWorld().Destroy(old->gameObject);
    chestHidder = nullptr;
    content.reset();
    if (ChestVisual* v = chestVisual.Get()) v->ShowClosed(startDelay);
    if (!chestRoomView) chestRoomView = view;
    if (!button) button = gameObject->GetComponent<eng::Button>();
    if (eng::Button* b = button.Get()) {
        b->onClick.RemoveAllListeners();
        auto self = eng::Handle<Chest>(this);
        clickToken = b->onClick.AddListener([self] {
            if (Chest* c = self.Get()) c->OnClick();
        });
    }
    isOpen = false;
}

void Chest::OnClick() {
    ChestRoomView* view = chestRoomView.Get();
    if (isOpen || !view || !view->HasEnabledKey()) return;
    // Set before the key is spent, so a further tap is refused at once.
    isOpen = true;
    view->UseAKey(*this);
}

void Chest::OpenChest() {
    if (eng::Button* b = button.Get(); b && clickToken >= 0) b->onClick.RemoveListener(clickToken);
    clickToken = -1;
    if (ChestVisual* v = chestVisual.Get()) v->Open();
}

void Chest::ChestOpened() {
    if (eng::Haptics* h = eng::Haptics::Current()) h->MediumImpact();
    if (ChestVisual* v = chestVisual.Get()) v->gameObject->SetActive(false);
    if (ChestRoomView* view = chestRoomView.Get()) view->OpenChest(*this);
    // Read after the view's call, so a reward placed in content during that call is still shown.
    ShowContent(content);
}

void Chest::ShowContent(const std::optional<RewardInfo>& reward) {
    if (!reward) return;
    const std::string& card = reward->Amount > 1 ? chestHidderText : chestHidderBig;
    eng::GameObject* go = eng::InstantiatePrefab(gameObject->GetWorld().GetEngine(), card, gameObject);
    ChestHidder* hidder = go ? go->GetComponent<ChestHidder>() : nullptr;
    chestHidder = hidder;
    if (hidder) hidder->Show(*reward);
}

void ChestAnimationTrigger::ChestOpened() {
    if (Chest* chest = gameObject->GetComponentInParent<Chest>()) chest->ChestOpened();
}
