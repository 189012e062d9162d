/*
 * Keeps the hat meter in the saved preferences and draws its changes. AnimateUnlock commits the
 * new value through AddProgress before it draws anything, so a fill that is cut short loses no
 * progress. The static functions work without a meter in the scene, but they need a current engine
 * for its preferences.
 */
#include "game/shop/GradualHatUnlocker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/publisher/Halyard.h"
#include "game/shop/InventoryManager.h"

namespace {
eng::Prefs& Prefs() { return eng::Engine::Current()->prefs; }
}  // namespace

int GradualHatUnlocker::CurrentPercentage() { return Prefs().GetInt("GradualPercentage", 0); }
void GradualHatUnlocker::SetCurrentPercentage(int v) { Prefs().SetInt("GradualPercentage", v); }
int GradualHatUnlocker::UnlockNumber() { return Prefs().GetInt("GradualUnlockNumber", 1); }
void GradualHatUnlocker::SetUnlockNumber(int v) { Prefs().SetInt("GradualUnlockNumber", v); }

bool GradualHatUnlocker::AddProgress(int percentage) {
    // Progress beyond 100 is not carried over: 80 + 30 completes the meter and leaves it at 0, not
    // 10.
    const int target = CurrentPercentage() + percentage;
    if (target < 100) {
        SetCurrentPercentage(target);
        return false;
    }
    if (InventoryManager* inv = InventoryManager::Instance()) inv->UnlockOnNextHomeScreen = true;
    SetCurrentPercentage(0);
    SetUnlockNumber(UnlockNumber() + 1);
    if (eng::Haptics* h = eng::Haptics::Current()) h->Success();
    return true;
}

void GradualHatUnlocker::OnEnable() { gameObject->SetActive(false); }

void GradualHatUnlocker::Show(int value) {
    if (eng::Text* t = _progressText.Get()) t->text = std::to_string(value) + "%";
    if (eng::Image* i = Icon.Get()) i->SetFillAmount(static_cast<float>(value) / 100.0f);
}

void GradualHatUnlocker::AnimateUnlock(int percentage) {
    // Read before AddProgress, which stores 0 on completion; the fill still needs the old starting
    // point.
    const int current = CurrentPercentage();
    const int target = current + percentage;
    const bool done = AddProgress(percentage);
    if (eng::GameObject* rv = RVUnlock.Get()) rv->SetActive(!done);
    // The meter hides itself, so the fill plays only where a scene keeps it on screen.
    if (gameObject->ActiveInHierarchy()) StartRoutine(Fill(current, std::min(target, 100)));
    else Show(done ? 100 : target);
}

eng::Routine GradualHatUnlocker::Fill(int from, int to) {
    Show(from);
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    const double began = engine.time.time;
    for (;;) {
        // A linear fill over one second, cut to whole percents: from 40 to 70 it shows 55 at the
        // halfway point.
        const double u = std::min((engine.time.time - began) / 1.0, 1.0);
        Show(from + static_cast<int>((to - from) * u));
        if (u >= 1) break;
        co_await eng::NextFrame();
    }
    Show(to);
    // Only a full meter gets the effect and the punch; a partial fill just stops at its value.
    if (to >= 100) {
        if (eng::GameObject* fx = UnlockEffect.Get())
            if (auto* ps = fx->GetComponent<eng::ParticleSystem>()) ps->Play();
        eng::Tweens::PunchScale(gameObject, eng::Vec3(1.1f), 0.75f, 10, 1);
    }
}

void GradualHatUnlocker::RVAutoUnlock() {
    Halyard::ShowRewardedVideo(
        [self = eng::Handle<GradualHatUnlocker>(this)](bool completed) {
            if (!completed) return;
            // The missing share is worked out when the video ends, not when it starts: at 65 it
            // adds 35. If the meter is gone by then, the progress is still saved, only without the
            // animation.
            if (GradualHatUnlocker* g = self.Get()) g->AnimateUnlock(100 - CurrentPercentage());
            else AddProgress(100 - CurrentPercentage());
        },
        "Unlock_Hat");
}
