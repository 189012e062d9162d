/*
 * Runs a key from its appearance to its pickup. Start hides it when no key is due, OnTriggerEnter
 * passes the player's touch to DoCollect, and DoCollect reports the key and stops the sway that
 * Init may have started. The `_collected` flag makes the pickup happen once.
 */
#include "game/meta/KeyCollectable.h"

#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioManager.h"
#include "game/core/LevelManager.h"
#include "game/meta/ChestRoomKeysManager.h"

namespace {
void SetActive(const eng::Handle<eng::GameObject>& h, bool on) {
    if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
}  // namespace

void KeyCollectable::Start() {
    SetActive(ParticleGlow, true);
    ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance();
    LevelManager* flow = LevelManager::instance();
    // No keys manager, no chest room to open: the key would count for nothing.
    if (!keys || !keys->ShouldSpawnKey(flow ? flow->fakeLevelCounter : 0)) gameObject->SetActive(false);
}

// Clears the effect, so that it is not still on when the object is enabled again.
void KeyCollectable::OnDisable() { SetActive(ParticleGetKey, false); }

void KeyCollectable::OnTriggerEnter(eng::Collider& other) {
    if (_collected || !other.gameObject->CompareTag("Player")) return;
    DoCollect();
}

// Also callable by name through reflection, hence its own check of the flag besides the one in the
// trigger.
void KeyCollectable::DoCollect() {
    if (_collected) return;
    if (eng::Haptics* h = eng::Haptics::Current()) h->MediumImpact();
    SetActive(ParticleGlow, false);
    SetActive(ParticleGetKey, true);
    if (eng::Collider* c = Collider.Get()) c->SetEnabled(false);
    LevelManager* flow = LevelManager::instance();
    if (ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance()) keys->ComputeKeyCollected(flow ? flow->currentLevelCounterID : 0);
    if (eng::Animator* a = Anim.Get()) a->SetTrigger("Collect");
    if (!CollectSound.empty())
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(CollectSound);
    _collected = true;
    // The sway loops endlessly and ends only by being killed; left running, it would go on moving
    // the key during its collect animation.
    for (eng::Tween* t : {&_xTween, &_yTween, &_zTween}) t->Kill();
}

namespace {
// An endless back-and-forth of one local axis of the object toward `to`.
eng::Tween SwayAxis(eng::GameObject* go, int axis, float to, float seconds, eng::Ease ease) {
    auto h = eng::Handle<eng::GameObject>(go);
    return eng::Tweens::ToFloat([h, axis] { return h ? h->transform.GetLocalPosition()[axis] : 0.0f; },
                                [h, axis](float v) {
                                    // Reads the position afresh and replaces one component, so
                                    // three tweens can drive the three axes together without
                                    // undoing each other.
                                    if (eng::GameObject* o = h.Get()) {
                                        eng::Vec3 p = o->transform.GetLocalPosition();
                                        p[axis] = v;
                                        o->transform.SetLocalPosition(p);
                                    }
                                },
                                to, seconds)
        .SetEase(ease)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetTarget(go);
}
}  // namespace

void KeyCollectable::Init(float size) {
    eng::Transform& tr = transform();
    // Steps back by `size` first, so that the swing of twice that length is centred on the
    // original spot: an unrotated key at x = 10 with size 3, under an unscaled parent, runs from 7
    // to 13 and back.
    tr.SetPosition(tr.GetPosition() - tr.Right() * size);
    const eng::Vec3 local = tr.GetLocalPosition();
    const eng::Vec3 to = local + (tr.GetLocalRotation() * eng::Vec3(1, 0, 0)) * (2 * size);  // swings about where it was placed
    _xTween = SwayAxis(gameObject, 0, to.x, 7.5f, eng::Ease::Linear);
    // Has a shorter period than the other two axes, so the key dips several times during each
    // sideways pass.
    _yTween = SwayAxis(gameObject, 1, local.y - 25, 1.2f, eng::Ease::OutQuad);
    _zTween = SwayAxis(gameObject, 2, to.z, 7.5f, eng::Ease::Linear);
}
