// The level start's hat step: a hat earned since the last level start (the inventory's flag)
// is unlocked, announced in the new-unlock panel as "New Hat Unlocked!" and worn; the panel's
// use-now button closes it and gives the controls back.
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/QX_GAME.h"
#include "game/player/QX_Controller.h"
#include "game/scoring/CueSound.h"
#include "game/shop/InventoryManager.h"

void QX_GAME::AnnounceEarnedHat() {
    InventoryManager* inv = InventoryManager::Instance();
    if (!inv || !inv->UnlockOnNextHomeScreen) return;
    ItemRef hat = inv->NextItemToUnlock();
    if (!hat) hat = inv->NextUnlockedItem();
    if (!hat) return;
    if (eng::GameObject* p = newUnlockPanel.Get()) p->SetActive(true);
    for (eng::Text* t : {newUnlockText.Get(), customUnlockText.Get()})
        if (t) t->text = "New Hat Unlocked!";
    if (eng::Image* i = customUnlockImage.Get()) i->gameObject->SetActive(true);
    if (eng::Text* t = customUnlockText.Get()) t->gameObject->SetActive(true);
    if (eng::Image* i = newUnlockImage.Get()) i->gameObject->SetActive(false);
    if (eng::Text* t = newUnlockText.Get()) t->gameObject->SetActive(false);
    for (eng::Image* i : {newUnlockImage.Get(), customUnlockImage.Get()})
        if (i) i->sprite = hat->Icon;
    if (eng::Image* i = customUnlockImage.Get())
        eng::Tweens::PunchScale(i->gameObject, i->gameObject->transform.GetLocalScale() * 0.5f, 1, 10, 1);
    inv->UnlockItem(hat);
    if (QX_Controller* c = QX_Controller::Instance()) c->bDisableControl = true;
    if (eng::Button* b = useNowButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self = eng::Handle<QX_GAME>(this)] {
            if (QX_GAME* g = self.Get()) g->CloseNewUI();
        });
    }
    if (eng::Button* b = notNowButton.Get()) b->gameObject->SetActive(false);
    CueSound::Play(unlockSound, 1, false, 1);
    inv->UnlockOnNextHomeScreen = false;
    Engine().trace.Emit("hat_unlocked", {{"id", hat->ID}});
    inv->SelectItem(hat);
}
