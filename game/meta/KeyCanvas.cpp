/*
 * Subscribes to the keys manager on Awake and, on each collected key, redraws the icons and
 * restarts the timer that hides the counter.
 */
#include "game/meta/KeyCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/meta/ChestRoomKeysManager.h"

namespace {
void SetActive(const eng::Handle<eng::GameObject>& h, bool on) {
    if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
}  // namespace

void KeyCanvas::Awake() {
    SetActive(Root, false);
    if (ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance()) {
        // The callbacks hold a handle, not `this`, so one that fires after the canvas is gone does
        // nothing.
        auto self = eng::Handle<KeyCanvas>(this);
        token = keys->OnKeyCollected.Subscribe([self] {
            if (KeyCanvas* c = self.Get()) c->OnKeyCollected();
        });
    }
}

void KeyCanvas::OnDestroy() {
    // Still -1 when Awake found no keys manager to subscribe to.
    if (token < 0) return;
    if (ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance()) keys->OnKeyCollected.Unsubscribe(token);
    token = -1;
}

void KeyCanvas::OnKeyCollected() {
    ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance();
    const int k = keys ? keys->CurrentKeys() : 0;
    const size_t slots = std::min(DisabledKeys.size(), EnableKeys.size());
    // With 2 keys and 3 slots, icons 0 and 1 are filled and icon 2 is empty.
    for (size_t i = 0; i < slots; ++i) {
        SetActive(EnableKeys[i], static_cast<int>(i) < k);
        SetActive(DisabledKeys[i], static_cast<int>(i) >= k);
    }
    SetActive(Root, true);
    // Otherwise the timer of an earlier key would hide the counter too soon.
    hideCall.Kill();
    auto self = eng::Handle<KeyCanvas>(this);
    hideCall = eng::Tweens::DelayedCall(3, [self] {
        if (KeyCanvas* c = self.Get()) SetActive(c->Root, false);
    });
}
