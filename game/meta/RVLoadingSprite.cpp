/*
 * Shows a loading state on a button until a rewarded video is available. Check runs on enabling
 * and on each click, resets the picture's rotation and asks Halyard 0.1 s later. If a video is
 * ready, Restore runs at once; otherwise the picture spins until the loaded callback calls
 * Restore. OnDisable stops both tweens and drops the subscription, and the next enabling starts
 * over with Check.
 */
#include "game/meta/RVLoadingSprite.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/publisher/Halyard.h"

void RVLoadingSprite::Start() {
    if (!button) button = gameObject->GetComponent<eng::Button>();
    if (!image) image = gameObject->GetComponent<eng::Image>();
    if (eng::Button* b = button.Get()) {
        auto self = eng::Handle<RVLoadingSprite>(this);
        b->onClick.AddListener([self] {
            if (RVLoadingSprite* s = self.Get()) s->Check();
        });
    }
}

void RVLoadingSprite::OnEnable() { Check(); }

void RVLoadingSprite::OnDisable() {
    spin.Kill();
    pendingCheck.Kill();
    Unsubscribe();
}

void RVLoadingSprite::Check() {
    spin.Kill();
    if (eng::Image* i = image.Get()) {
        // The look is saved only once: a later Check can run while the loading sign is up and
        // would save that sign as the button's own picture.
        if (!remembered) {
            savedSprite = i->sprite;
            savedColor = i->color;
            remembered = true;
        }
        i->gameObject->transform.SetLocalEulerAngles({0, 0, 0});
    }
    if (HandleInteractivity)
        if (eng::Button* b = button.Get()) b->interactable = false;
    // Quick repeated calls leave only the newest delayed check running.
    pendingCheck.Kill();
    auto self = eng::Handle<RVLoadingSprite>(this);
    pendingCheck = eng::Tweens::DelayedCall(0.1f, [self] {
        RVLoadingSprite* s = self.Get();
        if (!s) return;
        if (Halyard::IsRewardedVideoAvailable()) {
            s->Restore();
            return;
        }
        if (eng::Image* i = s->image.Get()) {
            i->sprite = s->LoadingSprite;
            i->color = {1, 1, 1, 1};
            // Each loop adds a full turn in half a second, so the sign turns twice a second.
            s->spin = eng::Tweens::LocalRotate(i->gameObject, {0, 0, 360}, 0.5f, eng::RotateMode::FastBeyond360)
                          .SetRelative(true)
                          .SetEase(eng::Ease::Linear)
                          .SetLoops(-1, eng::LoopType::Restart)
                          .SetUpdate(true);
        }
        // A repeated Check while still waiting keeps the existing subscription instead of adding a
        // second.
        if (!s->subscribed) {
            s->subscribed = true;
            s->token = Halyard::SubscribeOnRewardedVideoLoaded([self] {
                if (RVLoadingSprite* r = self.Get()) r->Restore();
            });
        }
    });
}

void RVLoadingSprite::Unsubscribe() {
    if (subscribed && token >= 0) Halyard::UnSubscribeOnRewardedVideoLoaded(token);
    subscribed = false;
    token = -1;
}

void RVLoadingSprite::Restore() {
    // One load signal ends the wait; the next unsuccessful check subscribes again.
    Unsubscribe();
    if (HandleInteractivity)
        if (eng::Button* b = button.Get()) b->interactable = true;
    if (eng::Image* i = image.Get()) {
        if (remembered) {
            i->sprite = savedSprite;
            i->color = savedColor;
        }
        i->gameObject->transform.SetLocalEulerAngles({0, 0, 0});
    }
    spin.Kill();
}
